#pragma once

#include "mesh/pointcloud.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVector3D>

// A stored point set as a command or a settings file leaves it.
inline PointCloud storedSet(const QString &text, int typeId, const QList<QVector3D> &points,
                            const QColor &color = Qt::red)
{
    PointCloud set;
    set.text = text;
    set.typeId = typeId;
    set.points = points;
    set.color = color;
    return set;
}

// The texts of the sets in list order, "-" for a set without one (the current set).
inline QString labelOrder(const QList<PointCloud> &sets)
{
    QString order;
    for (const PointCloud &set : sets)
        order += set.text.isEmpty() ? QStringLiteral("-") : set.text;
    return order;
}

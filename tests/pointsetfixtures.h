// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/pointcloud.h"
#include "points/pointsetlist.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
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

// Stored sets named by their texts, each with the given points, then a current set with a point
// high above all of them.
inline QList<PointCloud> storedSets(const QStringList &names, const QList<QList<QVector3D>> &points)
{
    QList<PointCloud> sets;
    for (qsizetype i = 0; i < names.size(); ++i)
        sets << storedSet(names[i], PointCloud::Distance, points[i]);
    sets << freshCurrentSet();
    sets.last().points = {{0, 100, 0}};
    return sets;
}

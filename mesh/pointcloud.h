// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVector3D>

// One set of points picked on the surface, in mesh coordinates (millimetres). Plain data; what
// the commands do with sets is in points/.
struct PointCloud
{
    enum Type
    {
        Annotation = 0,
        Distance = 1,
        Angle = 2,
        Area = 3
    };

    QString text;
    QColor color;
    int typeId = Annotation;
    QList<QVector3D> points;

    bool operator==(const PointCloud &other) const
    {
        return text == other.text && color == other.color && typeId == other.typeId &&
               points == other.points;
    }
    bool operator!=(const PointCloud &other) const { return !(*this == other); }
};

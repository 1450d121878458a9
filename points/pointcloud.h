#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVector3D>

#include <optional>

// One set of points picked on the surface, in mesh coordinates (millimetres).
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

// The empty blue set that picked points go into.
PointCloud freshCurrentSet();

// The point a label's leader line points to: the vertex of an angle, else the first point; none
// for a set that lacks it (only a hand-edited settings file makes one).
std::optional<QVector3D> anchorPoint(const PointCloud &set);

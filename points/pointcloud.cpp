#include "points/pointcloud.h"

PointCloud freshCurrentSet()
{
    PointCloud set;
    set.color = QColor(Qt::blue);
    return set;
}

std::optional<QVector3D> anchorPoint(const PointCloud &set)
{
    const qsizetype anchor = set.typeId == PointCloud::Angle ? 1 : 0;
    if (anchor >= set.points.size())
        return std::nullopt;
    return set.points[anchor];
}

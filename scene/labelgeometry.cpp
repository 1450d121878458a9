#include "scene/labelgeometry.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>

QRect labelBoxRect(int i)
{
    return QRect(5, labelTop(i) - 5, 130, 130);
}

QRect labelTextRect(int i)
{
    return QRect(10, labelTop(i), 120, 120);
}

QPoint leaderLineStart(int i)
{
    return QPoint(140, labelTop(i) + 30);
}

std::optional<QPoint> screenPoint(const QMatrix4x4 &mvp, const QVector3D &point, const QSize &size)
{
    const QVector4D clip = mvp.map(QVector4D(point, 1));
    if (!(clip.w() > 0))
        return std::nullopt;
    double x = size.width() * (double(clip.x()) / clip.w() + 1) * 0.5;
    double y = size.height() * (1 - double(clip.y()) / clip.w()) * 0.5;
    // A point just in front of the camera's plane maps arbitrarily far out; shrinking it toward
    // the widget keeps its direction and keeps the pixel within int (and the painter's) range.
    constexpr double farthest = 1 << 20;
    const double reach = std::max(std::abs(x), std::abs(y));
    if (!std::isfinite(reach))
        return std::nullopt;
    if (reach > farthest) {
        x *= farthest / reach;
        y *= farthest / reach;
    }
    return QPoint(int(x), int(y));
}

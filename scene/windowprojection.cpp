// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/windowprojection.h"

#include "mesh/picking/matrix4d.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>

std::optional<Ray> windowRay(const QMatrix4x4 &projection, const QMatrix4x4 &view,
                             const QPointF &position, const QSize &size)
{
    // In double, and the two matrices inverted one by one: the near plane lies a thousandth of a
    // millimetre from the eye, and a float inverse of their product tilts the ray by about 1 %.
    const std::optional<Matrix4d> toCamera = Matrix4d(projection).inverted();
    const std::optional<Matrix4d> toWorld = Matrix4d(view).inverted();
    if (!toCamera || !toWorld)
        return std::nullopt;
    const double x = 2 * position.x() / std::max(size.width(), 1) - 1;
    const double y = 1 - 2 * position.y() / std::max(size.height(), 1);
    // The points the position shows on the near plane and at device depth 0 (a little further;
    // the far plane may lie at infinity in float): close to the eye, in the camera's own
    // coordinates, they keep all their digits.
    const Vec3d nearPoint = toCamera->mapPoint({x, y, -1});
    const Vec3d direction = toWorld->mapVector(toCamera->mapPoint({x, y, 0}) - nearPoint);
    const Vec3d origin = toWorld->mapPoint(nearPoint);
    const double span = length(direction);
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(length(origin)))
        return std::nullopt;
    return Ray{origin, {direction.x / span, direction.y / span, direction.z / span}};
}

std::optional<QPointF> windowPosition(const QMatrix4x4 &mvp, const QVector3D &point,
                                      const QSize &size)
{
    const QVector4D clip = mvp.map(QVector4D(point, 1));
    if (!(clip.w() > 0))
        return std::nullopt;
    return QPointF(size.width() * (double(clip.x()) / clip.w() + 1) * 0.5,
                   size.height() * (1 - double(clip.y()) / clip.w()) * 0.5);
}

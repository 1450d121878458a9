// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/pointgrab.h"

#include "scene/labelgeometry.h"

QList<int> grabbedPoints(const QList<QVector3D> &points, const QMatrix4x4 &mvp, const QSize &size,
                         const QPoint &position)
{
    QList<int> grabbed;
    for (int i = 0; i < points.size(); ++i) {
        const std::optional<QPoint> pixel = screenPoint(mvp, points[i], size);
        if (!pixel)
            continue;
        const qint64 dx = pixel->x() - position.x();
        const qint64 dy = pixel->y() - position.y();
        if (dx * dx + dy * dy < qint64(grabRadius) * grabRadius)
            grabbed << i;
    }
    return grabbed;
}

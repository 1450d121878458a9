// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/labelgeometry.h"

#include "scene/windowprojection.h"

#include <algorithm>
#include <cmath>

QString shownLabelText(const QString &text)
{
    if (text.size() <= maxShownLabelCharacters)
        return text;
    qsizetype cut = maxShownLabelCharacters;
    if (text[cut - 1].isHighSurrogate())
        --cut; // not half a character
    return text.left(cut) + QChar(0x2026);
}

std::optional<QPoint> screenPoint(const QMatrix4x4 &mvp, const QVector3D &point, const QSize &size)
{
    const std::optional<QPointF> position = windowPosition(mvp, point, size);
    if (!position)
        return std::nullopt;
    double x = position->x();
    double y = position->y();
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

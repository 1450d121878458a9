// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>

// Whether two points lie within `tolerance` of each other.
inline bool closeTo(const QVector3D &a, const QVector3D &b, float tolerance = 1e-3f)
{
    return (a - b).length() <= tolerance;
}

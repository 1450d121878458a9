// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>

#include <cmath>

// Whether every coordinate of `v` is a finite number: scanners write nan or inf for samples they
// missed.
inline bool isFinitePoint(const QVector3D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/ray.h"

#include <QMatrix4x4>

#include <array>
#include <optional>

// A 4 x 4 matrix in double precision. Qt 6's QMatrix4x4 holds floats; inverting the view's
// projection (near plane 0.001, far plane 100000) in float tilts a picking ray by about 1 %.
class Matrix4d
{
public:
    Matrix4d(); // identity
    explicit Matrix4d(const QMatrix4x4 &m);

    double operator()(int row, int column) const { return elements[4 * row + column]; }
    Matrix4d operator*(const Matrix4d &other) const;
    // None when the matrix is singular or its inverse does not fit a double.
    std::optional<Matrix4d> inverted() const;

    // (x, y, z) of m (p, 1), divided by w.
    Vec3d mapPoint(const Vec3d &p) const;
    // The linear part applied to v, without the translation.
    Vec3d mapVector(const Vec3d &v) const;
    // The ray through the mapped points; for an affine matrix t stays the same along it.
    Ray mapRay(const Ray &ray) const { return {mapPoint(ray.origin), mapVector(ray.direction)}; }

private:
    std::array<double, 16> elements; // row by row
};

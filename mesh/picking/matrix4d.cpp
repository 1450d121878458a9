// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/picking/matrix4d.h"

#include <cmath>
#include <utility>

Matrix4d::Matrix4d()
    : elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
{}

Matrix4d::Matrix4d(const QMatrix4x4 &m)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            elements[4 * row + column] = m(row, column);
}

Matrix4d Matrix4d::operator*(const Matrix4d &other) const
{
    Matrix4d product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * other(k, column);
            product.elements[4 * row + column] = sum;
        }
    }
    return product;
}

std::optional<Matrix4d> Matrix4d::inverted() const
{
    // Gauss-Jordan elimination with partial pivoting on [this | identity].
    std::array<std::array<double, 8>, 4> rows{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            rows[row][column] = (*this)(row, column);
        rows[row][4 + row] = 1;
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::abs(rows[row][column]) > std::abs(rows[pivot][column]))
                pivot = row;
        if (rows[pivot][column] == 0)
            return std::nullopt;
        std::swap(rows[pivot], rows[column]);
        const double scale = 1 / rows[column][column];
        for (double &value : rows[column])
            value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = rows[row][column];
            for (int k = 0; k < 8; ++k)
                rows[row][k] -= factor * rows[column][k];
        }
    }
    Matrix4d inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const double value = rows[row][4 + column];
            if (!std::isfinite(value))
                return std::nullopt;
            inverse.elements[4 * row + column] = value;
        }
    }
    return inverse;
}

Vec3d Matrix4d::mapPoint(const Vec3d &p) const
{
    const Matrix4d &m = *this;
    const Vec3d mapped = mapVector(p) + Vec3d(m(0, 3), m(1, 3), m(2, 3));
    const double w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    return w == 1 ? mapped : Vec3d(mapped.x / w, mapped.y / w, mapped.z / w);
}

Vec3d Matrix4d::mapVector(const Vec3d &v) const
{
    const Matrix4d &m = *this;
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

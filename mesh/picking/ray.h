// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>

#include <cmath>

// A point or direction in double precision. Picking works in double: QVector3D's floats cannot
// hold a ray that starts a thousandth of a millimetre from the eye and reaches the artefact.
struct Vec3d
{
    double x = 0, y = 0, z = 0;

    Vec3d() = default;
    constexpr Vec3d(double x_, double y_, double z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {}
    explicit Vec3d(const QVector3D &v)
        : x(v.x())
        , y(v.y())
        , z(v.z())
    {}

    QVector3D toQVector3D() const { return QVector3D(float(x), float(y), float(z)); }

    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    Vec3d operator+(const Vec3d &o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(const Vec3d &o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3d &o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3d &o) const { return !(*this == o); }
};

inline double dot(const Vec3d &a, const Vec3d &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3d cross(const Vec3d &a, const Vec3d &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length(const Vec3d &v)
{
    return std::sqrt(dot(v, v));
}

// The points origin + t * direction. The direction need not have length 1: an affine map keeps t,
// so a ray mapped into the mesh's coordinates finds its hits at the same t as in the world.
struct Ray
{
    Vec3d origin;
    Vec3d direction;

    Vec3d at(double t) const { return origin + direction * t; }
};

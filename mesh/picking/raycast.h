// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/ray.h"

#include <QList>
#include <QVector3D>

#include <optional>

// Where a ray meets a mesh: the triangle (its number in the order of the indices), the ray's
// parameter t and the point, in the coordinates of the ray.
struct SurfaceHit
{
    qsizetype triangle = -1;
    double t = 0;
    Vec3d point;
};

// The nearer of two hits on one ray is the one with the smaller t; of equally near ones, the one
// on the lower triangle.
inline bool isNearer(double t, qsizetype triangle, const SurfaceHit &other)
{
    return t < other.t || (t == other.t && triangle < other.triangle);
}

struct TriangleCorners
{
    Vec3d a, b, c;
};

inline TriangleCorners triangleCorners(const QVector3D *vertices, const int *indices,
                                       qsizetype triangle)
{
    const int *corner = indices + 3 * triangle;
    return {Vec3d(vertices[corner[0]]), Vec3d(vertices[corner[1]]), Vec3d(vertices[corner[2]])};
}

// Whether a ray can hit the triangle: not when it has zero area or a corner that is not finite
// (which makes some component of the cross product infinite or NaN).
inline bool isHittable(const Vec3d &crossProduct)
{
    const double squaredLength = dot(crossProduct, crossProduct);
    return squaredLength > 0 && std::isfinite(squaredLength);
}

inline Vec3d crossProduct(const TriangleCorners &triangle)
{
    return cross(triangle.b - triangle.a, triangle.c - triangle.a);
}

// t where the ray meets the triangle, edges and corners included, from either side; none when it
// misses, runs parallel to the triangle's plane or meets it at t <= 0 (behind the ray's origin).
// Every picking path goes through this one function, so that they all agree to the last bit.
std::optional<double> intersectTriangle(const Ray &ray, const TriangleCorners &triangle);

// The nearest hit of the ray on the triangles, found by testing every one of them in order.
std::optional<SurfaceHit> castRayThroughAllTriangles(const QList<QVector3D> &vertices,
                                                     const QList<int> &indices, const Ray &ray);

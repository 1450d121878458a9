// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/picking/raycast.h"

#include <cmath>

std::optional<double> intersectTriangle(const Ray &ray, const TriangleCorners &triangle)
{
    const Vec3d normal = crossProduct(triangle);
    if (!isHittable(normal))
        return std::nullopt;
    const double size = length(normal);
    const Vec3d n(normal.x / size, normal.y / size, normal.z / size);
    const double facing = dot(ray.direction, n);
    if (facing == 0)
        return std::nullopt;
    const double t = dot(triangle.a - ray.origin, n) / facing;
    if (!(t > 0))
        return std::nullopt;

    // q must lie on the inner side of the three planes through an apex above the triangle and
    // one edge each; on a plane counts as inside.
    const Vec3d q = ray.at(t);
    const Vec3d apex = triangle.a + n;
    const Vec3d edges[3][2] = {
        {triangle.a, triangle.b}, {triangle.b, triangle.c}, {triangle.c, triangle.a}};
    for (const auto &edge : edges) {
        const Vec3d k = cross(edge[1] - apex, edge[0] - apex);
        if (!(dot(q - apex, k) >= 0))
            return std::nullopt;
    }
    return t;
}

std::optional<SurfaceHit> castRayThroughAllTriangles(const QList<QVector3D> &vertices,
                                                     const QList<int> &indices, const Ray &ray)
{
    const QVector3D *vertex = vertices.constData();
    const int *index = indices.constData();
    std::optional<SurfaceHit> nearest;
    const qsizetype triangleCount = indices.size() / 3;
    for (qsizetype triangle = 0; triangle < triangleCount; ++triangle) {
        const std::optional<double> t =
            intersectTriangle(ray, triangleCorners(vertex, index, triangle));
        // In order and only when strictly nearer: of equally near hits the lowest triangle stays.
        if (t && (!nearest || *t < nearest->t))
            nearest = SurfaceHit{triangle, *t, {}};
    }
    if (nearest)
        nearest->point = ray.at(nearest->t);
    return nearest;
}

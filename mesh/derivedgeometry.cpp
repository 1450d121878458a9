// SPDX-License-Identifier: GPL-3.0-or-later
// Normals, neighbour lists, centre, extents and the point-in-triangle test of a Mesh.
#include "mesh/finitepoint.h"
#include "mesh/largearray.h"
#include "mesh/mesh.h"
#include "mesh/parallel.h"
#include "mesh/unitvector.h"
#include "mesh/vertexbounds.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Below this many vertices per thread, starting threads that each walk all triangles costs more
// than it saves.
constexpr qsizetype verticesPerThread = 20000;

// Running means of the unit face normals for the vertices in [first, last), over all triangles in
// index order. Every vertex sees its triangles in the same order however the vertices are split,
// so the result does not depend on the split.
void accumulateNormals(const QVector3D *vertex, const int *index, qsizetype cornerCount,
                       QVector3D *normal, int *counter, int first, int last)
{
    const auto mine = [first, last](int k) { return unsigned(k - first) < unsigned(last - first); };
    for (qsizetype t = 0; t < cornerCount; t += 3) {
        const int corners[3] = {index[t], index[t + 1], index[t + 2]};
        if (!mine(corners[0]) && !mine(corners[1]) && !mine(corners[2]))
            continue;
        const QVector3D f = unitNormal(vertex[corners[0]], vertex[corners[1]], vertex[corners[2]]);
        // The running mean, in this exact form, is what the lighting and enhancement expect.
        for (const int k : corners) {
            if (mine(k)) {
                const int c = counter[k];
                normal[k] = (normal[k] * float(c) + f) / float(c + 1);
            }
        }
        for (const int k : corners) {
            if (mine(k))
                ++counter[k];
        }
    }
}

} // namespace

void Mesh::computeNormals()
{
    const qsizetype vertexCount = vertices.size();
    allocateLarge(normals, vertexCount);
    QList<int> counters;
    allocateLarge(counters, vertexCount);

    // Large meshes split their vertices between threads; each thread walks all triangles.
    const QVector3D *vertex = vertices.constData();
    const QList<int> &surface = surfaceIndices();
    const int *index = surface.constData();
    QVector3D *normal = normals.data();
    int *counter = counters.data();
    const qsizetype cornerCount = surface.size() - surface.size() % 3;
    forEachPart(vertexCount, verticesPerThread, [=](qsizetype first, qsizetype last) {
        accumulateNormals(vertex, index, cornerCount, normal, counter, int(first), int(last));
    });
    spreadOverSeams(normals);
}

void Mesh::computeNeighbours()
{
    neighbours.build(surfaceIndices(), vertices.size());
}

void Mesh::computeCenter()
{
    // Vertices that are no finite point belong to no triangle and have no place.
    const VertexBounds bounds = vertexBounds(vertices);
    center = bounds.centre;
    // Known from now on, so that the Information box of an opened scan need not look at every
    // vertex.
    boxSize = bounds.centredSize();

    // Known from now on, so that framing the artefact need not look at every vertex.
    std::mutex mutex;
    double farthest = 0;
    // Read through a pointer: writable access to a shared list would copy it, on every thread.
    const QVector3D *vertex = vertices.constData();
    forEachPart(vertices.size(), verticesPerThread, [&](qsizetype first, qsizetype last) {
        double radius = 0;
        for (qsizetype v = first; v < last; ++v) {
            if (isFinitePoint(vertex[v]))
                radius = std::max(radius, preciseLength(vertex[v] - center));
        }
        const std::lock_guard<std::mutex> lock(mutex);
        farthest = std::max(farthest, radius);
    });
    // Rounded up: the sphere must hold the farthest vertex.
    boundingRadius = float(farthest);
    if (boundingRadius < farthest)
        boundingRadius = std::nextafter(boundingRadius, INFINITY);
}

QVector3D Mesh::extents(const QMatrix4x4 &m) const
{
    QVector3D low, high;
    bool seeded = false;
    for (const QVector3D &v : std::as_const(vertices)) {
        if (!isFinitePoint(v))
            continue;
        const QVector3D p = m.map(v);
        if (!seeded) {
            low = high = p;
            seeded = true;
        }
        for (int axis = 0; axis < 3; ++axis) {
            high[axis] = std::max(high[axis], p[axis]);
            low[axis] = std::min(low[axis], p[axis]);
        }
    }
    return high - low;
}

bool Mesh::isInsideTriangle(const QVector3D &a, const QVector3D &b, const QVector3D &c,
                            const QVector3D &n, const QVector3D &q)
{
    // Three planes through a point above the triangle and one edge each bound a pyramid that
    // holds the triangle; q must not lie outside any of them.
    const QVector3D o = a + n;
    const QVector3D edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto &edge : edges) {
        const QVector3D k = QVector3D::crossProduct(edge[1] - o, edge[0] - o);
        if (QVector3D::dotProduct(q, k) - QVector3D::dotProduct(o, k) < 0)
            return false;
    }
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/standin/meshsimplifier.h"

#include "mesh/finitepoint.h"
#include "mesh/largearray.h"
#include "mesh/standin/vertexcompaction.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <memory>
#include <vector>

static_assert(sizeof(QVector3D) == 3 * sizeof(float), "vertices go to the library as they are");

std::optional<SimplifiedMesh> simplifyMesh(const QList<QVector3D> &vertices,
                                           const QList<int> &indices, qsizetype targetTriangles,
                                           const std::atomic<bool> &cancel)
{
    const qsizetype cornerCount = indices.size() - indices.size() % 3;
    // Vertex numbers are never negative, and a signed and an unsigned int may alias.
    const auto *corners = reinterpret_cast<const unsigned *>(indices.constData());
    const auto *positions = reinterpret_cast<const float *>(vertices.constData());
    size_t vertexCount = size_t(vertices.size());

    // The library scales the mesh to the extent of all vertices it is given: a vertex that no
    // triangle uses, at a coordinate that is no finite number, must not be among them.
    VertexCompaction compaction;
    std::vector<float> finitePositions;
    if (!std::all_of(vertices.cbegin(), vertices.cend(), isFinitePoint)) {
        compaction.compact(indices.constData(), cornerCount);
        const std::vector<int> &used = compaction.vertices();
        finitePositions.reserve(3 * used.size());
        for (const int v : used)
            finitePositions.insert(finitePositions.end(),
                                   {vertices[v].x(), vertices[v].y(), vertices[v].z()});
        corners = compaction.corners().data();
        positions = finitePositions.data();
        vertexCount = used.size();
    }
    if (cancel)
        return std::nullopt;

    // Room for the library's documented worst case, whatever the target, but left uninitialised:
    // only the pages it writes are ever brought in, a few hundred thousand triangles' worth. An
    // error bound of 1 (the whole extent) leaves the size to the target alone.
    const std::unique_ptr<unsigned[]> kept = allocateUninitialised<unsigned>(cornerCount);
    const size_t target = size_t(std::clamp<qsizetype>(3 * targetTriangles, 0, cornerCount));
    const size_t keptCount =
        meshopt_simplifySloppy(kept.get(), corners, size_t(cornerCount), positions, vertexCount,
                               sizeof(QVector3D), target, 1.0f, nullptr);
    if (cancel)
        return std::nullopt;
    std::vector<int> keptCorners(kept.get(), kept.get() + keptCount);
    if (!finitePositions.empty()) {
        const std::vector<int> &used = compaction.vertices();
        for (int &corner : keptCorners)
            corner = used[size_t(corner)];
    }

    compaction.compact(keptCorners.data(), qsizetype(keptCorners.size()));
    SimplifiedMesh result;
    result.sourceVertices = QList<int>(compaction.vertices().begin(), compaction.vertices().end());
    result.indices = QList<int>(compaction.corners().begin(), compaction.corners().end());
    return result;
}

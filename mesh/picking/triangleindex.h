// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/raycast.h"

#include <QList>
#include <QVector3D>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>

// A bounding volume hierarchy over the triangles of a mesh, in the mesh's coordinates. It finds
// exactly the hit that castRayThroughAllTriangles finds, visiting a few dozen boxes and
// triangles instead of all of them: every triangle it visits goes through the same
// intersectTriangle, the boxes are a little larger than their triangles and are tested with room
// for rounding, so no triangle that could be hit is skipped, and ties go to the lower triangle.
class TriangleIndex
{
public:
    // Builds the index on up to `threads` threads (0: one per core). The lists are shared with
    // the caller, not copied, and kept. Returns nothing when `cancel` turned true on the way or
    // the memory ran out.
    static std::unique_ptr<TriangleIndex> build(const QList<QVector3D> &vertices,
                                                const QList<int> &indices,
                                                const std::atomic<bool> &cancel, int threads = 0);

    // The nearest hit (t > 0) of a ray given in the mesh's coordinates.
    std::optional<SurfaceHit> castRay(const Ray &ray) const;

    // The memory the index holds beyond the mesh's lists.
    qsizetype byteSize() const;

    // 32 bytes: the box, then for an inner node the number of its second child (the first one
    // follows it) and 0, for a leaf its first entry in `order` and how many it has.
    struct Node
    {
        float low[3];
        float high[3];
        quint32 first;
        quint32 count;
    };

    // Arrays from malloc: the build hands memory on from one use to the next with realloc, so
    // that its pages are neither copied nor touched afresh.
    struct FreeMemory
    {
        void operator()(void *memory) const { std::free(memory); }
    };
    template <typename T> using Array = std::unique_ptr<T[], FreeMemory>;

    struct Tree
    {
        Array<Node> nodes; // depth first from the root
        quint32 nodeCount = 0;
        Array<quint32> order; // the triangles that can be hit, leaf by leaf
        quint32 orderCount = 0;
    };

private:
    TriangleIndex() = default;

    QList<QVector3D> vertices;
    QList<int> indices;
    Tree tree;
};

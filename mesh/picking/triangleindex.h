#pragma once

#include "mesh/picking/raycast.h"

#include <QList>
#include <QVector3D>

#include <atomic>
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
    // the caller, not copied, and kept. Returns nothing when `cancel` turned true on the way.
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

    struct Tree
    {
        std::unique_ptr<Node[]> nodes; // depth first from the root
        quint32 nodeCount = 0;
        std::unique_ptr<quint32[]> order; // the triangles that can be hit, leaf by leaf
        quint32 orderCount = 0;
    };

private:
    TriangleIndex() = default;

    QList<QVector3D> vertices;
    QList<int> indices;
    Tree tree;
};

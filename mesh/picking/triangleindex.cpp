// SPDX-License-Identifier: GPL-3.0-or-later
// Casting a ray through the triangle index; the building lives in triangleindexbuild.cpp.
#include "mesh/picking/triangleindex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Widening the far end of a box's t interval (and the nearest hit when boxes are skipped) by
// this factor covers the rounding of the slab test, so a box is never missed by a hair.
constexpr double widening = 1 + 4 * std::numeric_limits<double>::epsilon();

// The ray prepared for box tests.
class Slabs
{
public:
    explicit Slabs(const Ray &ray)
    {
        for (int axis = 0; axis < 3; ++axis) {
            origin[axis] = ray.origin[axis];
            // A direction parallel to an axis: a huge finite factor keeps 0 * factor from
            // turning into NaN and still puts the slab's ends beyond any t that matters.
            const double inverted = 1 / ray.direction[axis];
            inverse[axis] =
                std::isfinite(inverted) ? inverted : std::copysign(1e200, ray.direction[axis]);
        }
    }

    // Whether the ray passes through the box at some t > 0 not beyond `limit`; `entry` gets the
    // t where it enters (0 when it starts inside).
    bool enters(const TriangleIndex::Node &node, double limit, double &entry) const
    {
        double enter = 0;
        double exit = infinity;
        for (int axis = 0; axis < 3; ++axis) {
            const double t0 = (double(node.low[axis]) - origin[axis]) * inverse[axis];
            const double t1 = (double(node.high[axis]) - origin[axis]) * inverse[axis];
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        entry = enter;
        return enter <= exit * widening && enter <= limit;
    }

private:
    double origin[3];
    double inverse[3];
};

} // namespace

std::optional<SurfaceHit> TriangleIndex::castRay(const Ray &ray) const
{
    if (tree.nodeCount == 0)
        return std::nullopt;
    const Node *nodes = tree.nodes.get();
    const quint32 *order = tree.order.get();
    const Slabs slabs(ray);
    const QVector3D *vertex = vertices.constData();
    const int *index = indices.constData();
    SurfaceHit nearest{-1, infinity, {}};

    // Boxes still to visit, nearest first; the tree is at most 62 levels deep (30 bits of the
    // spatial code, then halving runs of equal codes of fewer than 2^32 triangles).
    struct Pending
    {
        quint32 node;
        double entry;
    };
    std::array<Pending, 64> pending;
    int pendingCount = 0;

    double entry;
    if (!slabs.enters(nodes[0], infinity, entry))
        return std::nullopt;
    quint32 current = 0;
    for (;;) {
        const Node &node = nodes[current];
        if (node.count > 0) {
            for (quint32 k = node.first; k < node.first + node.count; ++k) {
                const quint32 triangle = order[k];
                const std::optional<double> t =
                    intersectTriangle(ray, triangleCorners(vertex, index, triangle));
                if (t && isNearer(*t, triangle, nearest))
                    nearest = SurfaceHit{triangle, *t, {}};
            }
        } else {
            // A box entered exactly at the nearest hit may still hold a lower triangle there.
            const double limit = nearest.t * widening;
            Pending near{current + 1, 0};
            Pending far{node.first, 0};
            const bool nearHit = slabs.enters(nodes[near.node], limit, near.entry);
            const bool farHit = slabs.enters(nodes[far.node], limit, far.entry);
            if (nearHit && farHit) {
                if (far.entry < near.entry)
                    std::swap(near, far);
                pending[pendingCount++] = far;
                current = near.node;
                continue;
            }
            if (nearHit || farHit) {
                current = nearHit ? near.node : far.node;
                continue;
            }
        }
        // The next pending box the nearest hit so far does not rule out.
        while (pendingCount > 0 && pending[pendingCount - 1].entry > nearest.t * widening)
            --pendingCount;
        if (pendingCount == 0)
            break;
        current = pending[--pendingCount].node;
    }
    if (nearest.triangle < 0)
        return std::nullopt;
    nearest.point = ray.at(nearest.t);
    return nearest;
}

qsizetype TriangleIndex::byteSize() const
{
    return qsizetype(tree.nodeCount * sizeof(Node) + tree.orderCount * sizeof(quint32));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <memory>

// For every vertex the vertices it shares a triangle edge with, one entry per triangle and edge
// (a neighbour across an inner edge appears twice). Stored flat: the entries of vertex v are
// entries[offsets[v]] up to entries[offsets[v + 1]].
class NeighbourLists
{
public:
    NeighbourLists() = default;
    NeighbourLists(const NeighbourLists &other);
    NeighbourLists(NeighbourLists &&other) = default;
    NeighbourLists &operator=(const NeighbourLists &other);
    NeighbourLists &operator=(NeighbourLists &&other) = default;

    // A triangle (a, b, c) adds b, c to a's list, a, c to b's and b, a to c's, in triangle order.
    // Large meshes are built on all cores, with the same lists.
    void build(const QList<int> &indices, qsizetype vertexCount);
    void clear();

    bool isBuiltFor(qsizetype vertexCount) const { return offsets && vertices == vertexCount; }
    qsizetype vertexCount() const { return vertices; }

    const int *begin(qsizetype vertex) const { return entries.get() + offsets[vertex]; }
    const int *end(qsizetype vertex) const { return entries.get() + offsets[vertex + 1]; }
    QList<int> of(qsizetype vertex) const { return QList<int>(begin(vertex), end(vertex)); }

private:
    qsizetype vertices = 0;
    // Written whole as they are built: no zero fill touches their pages first.
    std::unique_ptr<qsizetype[]> offsets;
    std::unique_ptr<int[]> entries;
};

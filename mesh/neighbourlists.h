#pragma once

#include <QList>

// For every vertex the vertices it shares a triangle edge with, one entry per triangle and edge
// (a neighbour across an inner edge appears twice). Stored flat: the entries of vertex v are
// entries[offsets[v]] up to entries[offsets[v + 1]].
class NeighbourLists
{
public:
    // A triangle (a, b, c) adds b, c to a's list, a, c to b's and b, a to c's, in triangle order.
    void build(const QList<int> &indices, qsizetype vertexCount);
    void clear();

    bool isBuiltFor(qsizetype vertexCount) const { return offsets.size() == vertexCount + 1; }
    qsizetype vertexCount() const { return offsets.isEmpty() ? 0 : offsets.size() - 1; }

    const int *begin(qsizetype vertex) const { return entries.constData() + offsets[vertex]; }
    const int *end(qsizetype vertex) const { return entries.constData() + offsets[vertex + 1]; }
    QList<int> of(qsizetype vertex) const { return QList<int>(begin(vertex), end(vertex)); }

private:
    QList<qsizetype> offsets;
    QList<int> entries;
};

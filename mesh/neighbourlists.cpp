#include "mesh/neighbourlists.h"

#include "mesh/largearray.h"

void NeighbourLists::build(const QList<int> &indices, qsizetype vertexCount)
{
    // Counting first gives every list its final place, so the entries are written once.
    offsets = QList<qsizetype>(vertexCount + 1, 0);
    qsizetype *offset = offsets.data();
    const int *index = indices.constData();
    const qsizetype cornerCount = indices.size() - indices.size() % 3;
    for (qsizetype i = 0; i < cornerCount; ++i)
        offset[index[i] + 1] += 2;
    for (qsizetype v = 0; v < vertexCount; ++v)
        offset[v + 1] += offset[v];

    allocateLarge(entries, offset[vertexCount]);
    int *entry = entries.data();
    // Fill from each list's start, shifting the starts along; afterwards offset[v] holds the
    // start of v + 1, so one shift back restores them.
    for (qsizetype t = 0; t < cornerCount; t += 3) {
        const int a = index[t], b = index[t + 1], c = index[t + 2];
        entry[offset[a]++] = b;
        entry[offset[a]++] = c;
        entry[offset[b]++] = a;
        entry[offset[b]++] = c;
        entry[offset[c]++] = b;
        entry[offset[c]++] = a;
    }
    for (qsizetype v = vertexCount; v > 0; --v)
        offset[v] = offset[v - 1];
    offset[0] = 0;
}

void NeighbourLists::clear()
{
    offsets = QList<qsizetype>();
    entries = QList<int>();
}

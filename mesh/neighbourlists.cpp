// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/neighbourlists.h"

#include "mesh/largearray.h"
#include "mesh/parallel.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Below this many vertices per thread, walking all triangles once more costs more than it saves.
constexpr qsizetype verticesPerThread = 20000;

// Whether a vertex number lies in [first, last), in one comparison.
auto ownedBy(qsizetype first, qsizetype last)
{
    return [first, count = quint64(last - first)](int v) {
        return quint64(qint64(v) - first) < count;
    };
}

} // namespace

NeighbourLists::NeighbourLists(const NeighbourLists &other)
{
    *this = other;
}

NeighbourLists &NeighbourLists::operator=(const NeighbourLists &other)
{
    if (this == &other)
        return *this;
    clear();
    if (!other.offsets)
        return *this;
    vertices = other.vertices;
    offsets = allocateUninitialised<qsizetype>(vertices + 1);
    std::copy_n(other.offsets.get(), vertices + 1, offsets.get());
    const qsizetype entryCount = offsets[vertices];
    entries = allocateUninitialised<int>(entryCount);
    std::copy_n(other.entries.get(), entryCount, entries.get());
    return *this;
}

void NeighbourLists::build(const QList<int> &indices, qsizetype vertexCount)
{
    vertices = vertexCount;
    offsets = allocateUninitialised<qsizetype>(vertexCount + 1);
    qsizetype *offset = offsets.get();
    const int *index = indices.constData();
    const qsizetype cornerCount = indices.size() - indices.size() % 3;

    // Each thread counts and then fills the lists of its own vertices, walking all triangles in
    // order: every list comes out as one thread alone would write it. Counting first gives every
    // list its final place, so the entries are written once.
    offset[0] = 0;
    forEachPart(vertexCount, verticesPerThread, [=](qsizetype first, qsizetype last) {
        std::fill(offset + first + 1, offset + last + 1, 0);
        const auto mine = ownedBy(first, last);
        for (qsizetype i = 0; i < cornerCount; ++i) {
            if (mine(index[i]))
                offset[index[i] + 1] += 2;
        }
    });
    std::partial_sum(offset, offset + vertexCount + 1, offset);

    entries = allocateUninitialised<int>(offset[vertexCount]);
    int *entry = entries.get();
    // Fill from each list's start, shifting the starts along; afterwards offset[v] holds the
    // start of v + 1, so one shift back restores them.
    forEachPart(vertexCount, verticesPerThread, [=](qsizetype first, qsizetype last) {
        const auto mine = ownedBy(first, last);
        for (qsizetype t = 0; t < cornerCount; t += 3) {
            const int a = index[t], b = index[t + 1], c = index[t + 2];
            if (mine(a)) {
                entry[offset[a]++] = b;
                entry[offset[a]++] = c;
            }
            if (mine(b)) {
                entry[offset[b]++] = a;
                entry[offset[b]++] = c;
            }
            if (mine(c)) {
                entry[offset[c]++] = b;
                entry[offset[c]++] = a;
            }
        }
    });
    std::memmove(offset + 1, offset, size_t(vertexCount) * sizeof(qsizetype));
    offset[0] = 0;
}

void NeighbourLists::clear()
{
    vertices = 0;
    offsets.reset();
    entries.reset();
}

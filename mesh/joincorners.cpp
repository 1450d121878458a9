// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/joincorners.h"

#include "mesh/largearray.h"

#include <QtGlobal>

#include <cstring>
#include <vector>

namespace {

// What makes two vertices one: the bits of their position, colour and texture coordinates, with
// -0 taken for 0 so that the two zeros meet.
struct VertexKey
{
    quint32 bits[8] = {};
    int size = 0;

    void add(float value)
    {
        quint32 word;
        value = value == 0 ? 0.0f : value;
        std::memcpy(&word, &value, sizeof word);
        bits[size++] = word;
    }
    bool operator==(const VertexKey &other) const
    {
        return std::memcmp(bits, other.bits, sizeof bits) == 0;
    }
    quint64 hash() const
    {
        quint64 h = 0x9E3779B97F4A7C15u;
        for (int i = 0; i < size; ++i)
            h = (h ^ bits[i]) * 0xFF51AFD7ED558CCDu;
        return h ^ (h >> 32);
    }
};

VertexKey keyOf(const MeshGeometry &geometry, qsizetype v)
{
    VertexKey key;
    for (int axis = 0; axis < 3; ++axis)
        key.add(geometry.vertices[v][axis]);
    if (!geometry.colors.isEmpty()) {
        for (int channel = 0; channel < 3; ++channel)
            key.add(geometry.colors[v][channel]);
    }
    if (!geometry.texCoords.isEmpty()) {
        key.add(geometry.texCoords[v].x());
        key.add(geometry.texCoords[v].y());
    }
    return key;
}

} // namespace

void joinIdenticalCorners(MeshGeometry &geometry)
{
    const qsizetype count = geometry.vertices.size();
    if (count == 0 || !geometry.positionIds.isEmpty())
        return;
    // Open addressing with linear probing in a table at most half full: each slot holds the new
    // number of a kept vertex, or -1.
    qsizetype tableSize = 1;
    while (tableSize < 2 * count)
        tableSize *= 2;
    std::vector<int> table(size_t(tableSize), -1);
    QList<int> renumbered;
    allocateLarge(renumbered, count);
    qsizetype kept = 0;
    for (qsizetype v = 0; v < count; ++v) {
        const VertexKey key = keyOf(geometry, v);
        qsizetype slot = qsizetype(key.hash() & quint64(tableSize - 1));
        while (table[size_t(slot)] >= 0 && !(keyOf(geometry, table[size_t(slot)]) == key))
            slot = (slot + 1) & (tableSize - 1);
        if (table[size_t(slot)] < 0) {
            // Kept vertices move down to their new number; the table refers to them there.
            geometry.vertices[kept] = geometry.vertices[v];
            if (!geometry.colors.isEmpty())
                geometry.colors[kept] = geometry.colors[v];
            if (!geometry.texCoords.isEmpty())
                geometry.texCoords[kept] = geometry.texCoords[v];
            table[size_t(slot)] = int(kept++);
        }
        renumbered[v] = table[size_t(slot)];
    }
    geometry.vertices.resize(kept);
    if (!geometry.colors.isEmpty())
        geometry.colors.resize(kept);
    if (!geometry.texCoords.isEmpty())
        geometry.texCoords.resize(kept);
    geometry.normals = QList<QVector3D>();
    for (int &index : geometry.indices)
        index = renumbered[index];
}

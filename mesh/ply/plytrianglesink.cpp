// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plytrianglesink.h"

#include "mesh/largearray.h"

#include <algorithm>

PlyTriangleSink::PlyTriangleSink(QList<int> &target, qint64 vertices)
    : indices(target)
    , vertexCount(vertices)
{
    indices.clear();
}

void PlyTriangleSink::reserve(qint64 triangles)
{
    if (end - out < 3 * triangles)
        grow(3 * triangles);
}

void PlyTriangleSink::grow(qint64 atLeast)
{
    const qsizetype kept = out ? written() : 0;
    // Geometric growth keeps many small reservations linear.
    const qsizetype size = std::max(qsizetype(kept + atLeast), indices.size() + indices.size() / 2);
    if (indices.isEmpty())
        allocateLarge(indices, size);
    else
        indices.resize(size);
    out = indices.data() + kept;
    end = indices.data() + indices.size();
}

void PlyTriangleSink::fan(const qint64 *corners, qsizetype count)
{
    if (count < 3 || !std::all_of(corners, corners + count,
                                  [this](qint64 corner) { return isVertex(corner); })) {
        ++skipped;
        return;
    }
    reserve(count - 2);
    for (qsizetype i = 1; i + 1 < count; ++i) {
        out[0] = int(corners[0]);
        out[1] = int(corners[i]);
        out[2] = int(corners[i + 1]);
        out += 3;
    }
}

void PlyTriangleSink::stripCorner(qint64 corner)
{
    if (corner == -1) {
        stripLength = 0;
        return;
    }
    const qint64 a = stripCorners[0];
    const qint64 b = stripCorners[1];
    if (stripLength >= 2 && a != b && b != corner && a != corner) {
        // Every second triangle of a strip turns the other way round; swapping keeps the winding.
        if ((stripLength - 2) % 2 == 0)
            triangle(a, b, corner);
        else
            triangle(b, a, corner);
    }
    stripCorners[0] = b;
    stripCorners[1] = corner;
    ++stripLength;
}

void PlyTriangleSink::finish()
{
    indices.resize(out ? written() : 0);
}

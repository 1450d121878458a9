// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// Collects triangles into an index list. Polygons become fans (0, i, i+1), triangle strips
// alternate their winding; a face with fewer than three corners or with a corner outside the
// vertices is skipped and counted, and strip triangles that repeat a corner are dropped.
class PlyTriangleSink
{
public:
    PlyTriangleSink(QList<int> &target, qint64 vertices);

    // Makes room for this many more triangles at once.
    void reserve(qint64 triangles);

    void triangle(qint64 a, qint64 b, qint64 c)
    {
        if (!isVertex(a) || !isVertex(b) || !isVertex(c)) {
            ++skipped;
            return;
        }
        if (end - out < 3)
            grow(3);
        out[0] = int(a);
        out[1] = int(b);
        out[2] = int(c);
        out += 3;
    }
    void polygon(const qint64 *corners, qsizetype count)
    {
        if (count == 3)
            triangle(corners[0], corners[1], corners[2]);
        else
            fan(corners, count);
    }

    // A strip starts with each list; -1 among its corners starts a new one.
    void beginStrip() { stripLength = 0; }
    void stripCorner(qint64 corner);

    // Cuts the list to the triangles written.
    void finish();
    qint64 skippedFaces() const { return skipped; }
    qsizetype triangleCount() const { return out ? written() / 3 : 0; }

private:
    void fan(const qint64 *corners, qsizetype count);
    bool isVertex(qint64 index) const { return quint64(index) < quint64(vertexCount); }
    void grow(qint64 atLeast);
    qsizetype written() const { return out - indices.constData(); }

    QList<int> &indices;
    int *out = nullptr;
    int *end = nullptr;
    qint64 vertexCount;
    qint64 skipped = 0;
    qint64 stripLength = 0;
    qint64 stripCorners[2] = {0, 0}; // the last two corners of the strip
};

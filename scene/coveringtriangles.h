// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QRect>
#include <QVector3D>

#include <memory>
#include <vector>

// Which triangles of a frame can cover a pixel centre. A software rasteriser sets up and bins
// every triangle it is given, and a scan of millions of triangles in a view of a million pixels
// is mostly triangles that fall between the centres and so light no pixel: leaving them out
// leaves the picture as it was, at a fraction of the cost. Conservative: a triangle left out
// covers no pixel centre under any rasteriser with 1/256 pixel precision, whatever float rounding
// its vertex stage does; a triangle kept may still cover none. Not for multisampled frames, whose
// samples lie off the centres.
class CoveringTriangles
{
public:
    // Frames from now on show `vertices` in `viewport` (in window pixels) under `mvp`; where each
    // falls is found as triangles need it, and kept while frames look the same way.
    void place(const QList<QVector3D> &vertices, const QMatrix4x4 &mvp, const QRect &viewport);
    // The triangles of `count` entries of an index list into the vertices placed, copied to
    // `kept` (room for `count` entries) in their order where they may cover a pixel centre;
    // returns the entries copied.
    qsizetype keep(const int *indices, qsizetype count, int *kept);
    // The same for a frame drawn whole: all vertices are placed at once, and both that and the
    // triangles are shared among the cores.
    qsizetype keepOnAllCores(const int *indices, qsizetype count, int *kept);
    // Lets go of the vertices placed; keep() then keeps every triangle. Their places' storage
    // stays for the next vertices: fresh memory is slow to touch, and a scan is often followed
    // by one of its size.
    void clear();
    // The same, and the storage goes too.
    void release();

private:
    // A vertex in window pixels from the centre of the viewport's lower left pixel; x is not a
    // number where the clipper decides (a corner behind the eye) or the vertex lies far outside.
    struct Place
    {
        float x, y;
    };
    // The pixel centres, counted from the viewport's lower left, that a vertex may stand on or
    // next to: columns [left, right], rows [bottom, top], clamped to one beyond the viewport.
    struct Span
    {
        qint16 left, right, bottom, top;
    };
    // Whether the centre (column, row) may lie in the triangle of the places, edges and corners
    // included, with each corner off by up to `margin` along either axis.
    bool mayHold(const Place &a, const Place &b, const Place &c, int column, int row) const;
    void placeAll();
    // Where the vertices of chunk `chunk` fall; returns the largest margin among them.
    double placeChunk(qsizetype chunk);

    QList<QVector3D> placedVertices; // held, so that their list is not another's at that address
    QMatrix4x4 placedMatrix;
    QRect placedViewport;
    bool placed = false;
    std::unique_ptr<Place[]> places;
    std::unique_ptr<Span[]> spans;
    qsizetype placeRoom = 0;
    std::vector<char> chunksPlaced; // one flag a chunk, written by one thread each
    int width = 0, height = 0;      // of the viewport
    double margin = 0;              // how far any place found so far may be off
};

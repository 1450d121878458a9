// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QRect>
#include <QVector3D>

#include <memory>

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
    // Where `vertices` fall in `viewport` (in window pixels) under `mvp`; kept for the frames that
    // look the same way. False where the viewport is too large to tell, and then keep() keeps all.
    bool place(const QList<QVector3D> &vertices, const QMatrix4x4 &mvp, const QRect &viewport);
    // The triangles of `count` entries of an index list into the vertices placed, copied to
    // `kept` (room for `count` entries) in their order where they may cover a pixel centre;
    // returns the entries copied.
    qsizetype keep(const int *indices, qsizetype count, int *kept) const;
    // Lets go of the vertices placed.
    void clear();

private:
    // The pixel centres, counted from the viewport's lower left, a vertex may stand on or next
    // to: columns [xLow, xHigh], rows [yLow, yHigh], clamped to one beyond the viewport.
    struct Span
    {
        qint16 xLow, xHigh, yLow, yHigh;
    };
    QList<QVector3D> placedVertices; // held, so that their list is not another's at that address
    QMatrix4x4 placedMatrix;
    QRect placedViewport;
    bool placed = false;
    std::unique_ptr<Span[]> spans;
    qsizetype spanRoom = 0;
};

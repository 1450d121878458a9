// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/indexslices.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QOpenGLFramebufferObject>
#include <QSize>

#include <memory>

// The full mesh's picture of a large mesh, built over several turns of the event loop, a few index
// slices in each, in a framebuffer kept between them; beside it the stand-in's picture of the same
// scene, which the frames show until the full one is complete. A frame that draws the whole mesh
// at once on a software renderer would hold up the event loop for seconds.
class ProgressiveFrame
{
public:
    // Of drawing in one turn, which the slices drawn in it should not pass.
    double turnSeconds = 0.05;

    // For the scene `key` (whatever the mesh's picture depends on) at `pixels` with `samples` a
    // pixel, of a mesh of `entries` indices: true when the pictures are to be drawn afresh, their
    // framebuffers bound to be made; false when the scene is the one under way or complete. Starts
    // the clock of this frame's turn. With a GL context current.
    bool begin(const QByteArray &key, const QSize &pixels, int samples, qsizetype entries);
    bool complete() const { return next >= entries; }
    // Starts the clock of a turn that goes on with the scene under way.
    void startTurn() { turn.start(); }
    // The next slice to draw into picture(), of at most `triangles` triangles and no more than
    // the rate of the last slice lets finish within the turn (a load on the machine slows the
    // renderer); empty once complete. Its drawing is timed until sliceDrawn(), with the GL
    // commands finished.
    IndexSlice nextSlice(int triangles);
    void sliceDrawn(const IndexSlice &slice);
    // Index entries drawn so far of the scene under way.
    qsizetype drawnEntries() const { return next; }
    // Whether the turn has no time left for the smallest slice, or what is left of the picture.
    bool turnSpent() const;

    QOpenGLFramebufferObject &picture() { return *full; }
    QOpenGLFramebufferObject &preview() { return *standIn; }
    // With the framebuffers' context current.
    void release();

private:
    qint64 turnNanos() const { return qint64(turnSeconds * 1e9); }

    QByteArray sceneKey;
    int sceneSamples = 0;
    qsizetype entries = 0;
    qsizetype next = 0;
    QElapsedTimer turn;
    qint64 sliceStart = 0;    // nanoseconds into the turn
    double nanosPerEntry = 0; // of the last slice; 0 before the first

    std::unique_ptr<QOpenGLFramebufferObject> full;
    std::unique_ptr<QOpenGLFramebufferObject> standIn;
};

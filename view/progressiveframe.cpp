// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/progressiveframe.h"

#include <algorithm>

namespace {

std::unique_ptr<QOpenGLFramebufferObject> makeFramebuffer(const QSize &pixels, int samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(samples);
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return std::make_unique<QOpenGLFramebufferObject>(pixels, format);
}

// Below this, the cost of a draw call and its wait outweighs the drawing.
constexpr int smallestSlice = 1 << 14;

} // namespace

bool ProgressiveFrame::begin(const QByteArray &key, const QSize &pixels, int samples,
                             qsizetype indexEntries)
{
    turn.start();
    const bool sameBuffers = full && full->size() == pixels && sceneSamples == samples;
    if (sameBuffers && key == sceneKey && indexEntries == entries)
        return false;
    if (!sameBuffers) {
        full = makeFramebuffer(pixels, samples);
        standIn = makeFramebuffer(pixels, samples);
        sceneSamples = samples;
    }
    sceneKey = key;
    entries = indexEntries;
    next = 0;
    return true;
}

IndexSlice ProgressiveFrame::nextSlice(int triangles)
{
    sliceStart = turn.nsecsElapsed();
    int fitting = triangles;
    if (nanosPerEntry > 0) {
        const double left = double(turnNanos() - sliceStart) / (3 * nanosPerEntry);
        fitting =
            int(std::clamp(left, double(std::min(smallestSlice, triangles)), double(triangles)));
    }
    return indexSliceAt(next, entries, fitting);
}

void ProgressiveFrame::sliceDrawn(const IndexSlice &slice)
{
    if (slice.count > 0)
        nanosPerEntry = double(turn.nsecsElapsed() - sliceStart) / slice.count;
    next = slice.first + slice.count;
}

bool ProgressiveFrame::turnSpent() const
{
    const qsizetype smallest = std::min(qsizetype(3) * smallestSlice, entries - next);
    return turn.nsecsElapsed() + qint64(double(smallest) * nanosPerEntry) > turnNanos();
}

void ProgressiveFrame::release()
{
    full.reset();
    standIn.reset();
    sceneKey.clear();
    entries = 0;
    next = 0;
}

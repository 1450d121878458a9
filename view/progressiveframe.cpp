// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/progressiveframe.h"

namespace {

std::unique_ptr<QOpenGLFramebufferObject> makeFramebuffer(const QSize &pixels, int samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(samples);
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return std::make_unique<QOpenGLFramebufferObject>(pixels, format);
}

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
    return indexSliceAt(next, entries, triangles);
}

void ProgressiveFrame::sliceDrawn(const IndexSlice &slice)
{
    lastSlice = turn.nsecsElapsed() - sliceStart;
    next = slice.first + slice.count;
}

bool ProgressiveFrame::turnSpent() const
{
    return turn.nsecsElapsed() + lastSlice > qint64(turnSeconds * 1e9);
}

void ProgressiveFrame::release()
{
    full.reset();
    standIn.reset();
    sceneKey.clear();
    entries = 0;
    next = 0;
}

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

void ProgressiveFrame::release()
{
    full.reset();
    standIn.reset();
    sceneKey.clear();
    entries = 0;
    next = 0;
}

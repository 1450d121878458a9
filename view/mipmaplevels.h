// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>

// The mipmap levels below a 32-bit image (QImage::Format_RGB32 or Format_ARGB32): each half the
// size of the one above, rounded down, to 1 x 1, every pixel the mean of the 2 x 2 pixels above
// it. Made on the CPU on all cores, where a software renderer's own glGenerateMipmap takes longer
// than drawing a scan of two million triangles. Stops early, with the levels made so far, when
// memory runs out.
QList<QImage> mipmapLevels(const QImage &image);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/mipmaplevels.h"

#include "mesh/parallel.h"

#include <algorithm>

namespace {

// The mean of four pixels, each channel rounded to nearest; two channels at a time, in lanes of
// 16 bits that hold four sums of 255.
quint32 mean(quint32 a, quint32 b, quint32 c, quint32 d)
{
    constexpr quint32 lanes = 0x00ff00ff;
    const quint32 low = (a & lanes) + (b & lanes) + (c & lanes) + (d & lanes) + 0x00020002;
    const quint32 high = ((a >> 8) & lanes) + ((b >> 8) & lanes) + ((c >> 8) & lanes) +
                         ((d >> 8) & lanes) + 0x00020002;
    return ((low >> 2) & lanes) | (((high >> 2) & lanes) << 8);
}

// Rows [first, last) of the level below `above`, whose pixels start at `below`; an odd last row
// or column of `above` is left out, and a side of one pixel is its own neighbour.
void halveRows(const QImage &above, uchar *below, qsizetype belowRowBytes, int belowWidth,
               qsizetype first, qsizetype last)
{
    const int lastColumn = above.width() - 1;
    for (qsizetype y = first; y < last; ++y) {
        const int top = int(2 * y);
        const auto *upper = reinterpret_cast<const quint32 *>(above.constScanLine(top));
        const auto *lower = reinterpret_cast<const quint32 *>(
            above.constScanLine(std::min(top + 1, above.height() - 1)));
        auto *out = reinterpret_cast<quint32 *>(below + y * belowRowBytes);
        for (int x = 0; x < belowWidth; ++x) {
            const int left = 2 * x;
            const int right = std::min(left + 1, lastColumn);
            out[x] = mean(upper[left], upper[right], lower[left], lower[right]);
        }
    }
}

} // namespace

QList<QImage> mipmapLevels(const QImage &image)
{
    Q_ASSERT(image.depth() == 32);
    QList<QImage> levels;
    QImage above = image;
    while (above.width() > 1 || above.height() > 1) {
        QImage below(std::max(1, above.width() / 2), std::max(1, above.height() / 2),
                     above.format());
        if (below.isNull())
            break;
        // Written through one pointer taken here: the threads call nothing on `below`.
        uchar *pixels = below.bits();
        const qsizetype rowBytes = below.bytesPerLine();
        const int width = below.width();
        // Parts of at least 64K pixels: below that a thread costs more than it saves.
        forEachPart(below.height(), std::max(1, 65536 / width),
                    [&](qsizetype first, qsizetype last) {
                        halveRows(above, pixels, rowBytes, width, first, last);
                    });
        levels.push_back(below);
        above = below;
    }
    return levels;
}

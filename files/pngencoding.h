// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// `image`, opaque, as a PNG file's bytes in `encoded`, with its resolution. Every row is filtered
// against the one above and compressed at a fast zlib level: on rendered images that makes files as
// small as trying every filter on every row, in under half the time. Returns why it could not, or
// an empty text.
QString encodePng(const QImage &image, QByteArray &encoded);

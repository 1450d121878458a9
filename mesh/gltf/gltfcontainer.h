// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Whether the bytes begin as a binary glTF (GLB) file does.
bool isGlb(const QByteArray &file);

// Where a chunk lies in its GLB file.
struct GlbChunk
{
    qint64 offset = -1; // -1 for none
    qint64 size = 0;
};

// `size` bytes from `offset` of a GLB file; fewer when the file ends first.
using GlbRead = std::function<QByteArray(qint64 offset, qint64 size)>;

// Reads the JSON chunk of a GLB file of `fileSize` bytes through `read` and finds its binary
// chunk, without reading it. Empty on success, else what is wrong.
QString splitGlb(qint64 fileSize, const GlbRead &read, QByteArray &json, GlbChunk &binary);
// What is wrong when a GLB file ends before bytes that its size promised.
QString shortenedGlb();

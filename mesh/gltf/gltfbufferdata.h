// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

class FileStream;

// A checked range of bytes of a buffer.
struct GltfBytes
{
    const char *data = nullptr;
    qint64 size = 0;
    QByteArray held; // the bytes, where they were read from the file for this range alone

    // The bytes in an array that outlives the buffer.
    QByteArray array() const { return held.isNull() ? QByteArray(data, size) : held; }
};

// The bytes of one buffer: held in memory, or left in the file (a GLB file's binary chunk) and
// read a range at a time where they are needed, so that the file is never held whole beside
// what is made of it.
class GltfBufferData
{
public:
    explicit GltfBufferData(const QByteArray &bytes)
        : memory(bytes)
        , length(bytes.size())
    {}
    // `size` bytes from `offset` of a file that can seek.
    GltfBufferData(FileStream &file, qint64 offset, qint64 size)
        : stream(&file)
        , start(offset)
        , length(size)
    {}

    qint64 size() const { return length; }
    // `size` bytes from `offset`, which the buffer holds; nullopt when the file has become
    // shorter or the read was cancelled.
    std::optional<GltfBytes> bytes(qint64 offset, qint64 size) const;
    // The same, read into `out`; false when they cannot be had.
    bool read(qint64 offset, qint64 size, char *out) const;

private:
    QByteArray memory;
    FileStream *stream = nullptr;
    qint64 start = 0;
    qint64 length = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyvertexthread.h"

#include "mesh/filestream.h"
#include "mesh/ply/plyasciinumbers.h"
#include "mesh/ply/plyvertexreader.h"

#include <algorithm>
#include <cstring>

namespace {

// Moves past the next `lines` line ends; false when the file has fewer.
bool skipLines(FileStream &stream, qint64 lines)
{
    while (lines > 0) {
        if (stream.available() == 0 && !stream.refill())
            return false;
        const char *begin = stream.data();
        const char *end = begin + stream.available();
        const char *p = begin;
        while (lines > 0) {
            const auto *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!newline)
                break;
            p = newline + 1;
            --lines;
        }
        stream.consume(lines == 0 ? p - begin : end - begin);
    }
    return true;
}

// Moves past white space; false at the end of the file.
bool skipSpace(FileStream &stream)
{
    while (stream.available() > 0 || stream.refill()) {
        const char *begin = stream.data();
        const char *token = std::find_if_not(begin, begin + stream.available(), isPlySpace);
        stream.consume(token - begin);
        if (stream.available() > 0)
            return true;
    }
    return false;
}

// Moves past white space up to `offset`; false when anything else comes first.
bool onlySpaceUntil(FileStream &stream, qint64 offset)
{
    while (stream.position() < offset) {
        if (stream.available() == 0 && !stream.refill())
            return false;
        const qsizetype bytes =
            qsizetype(std::min<qint64>(stream.available(), offset - stream.position()));
        if (!std::all_of(stream.data(), stream.data() + bytes, isPlySpace))
            return false;
        stream.consume(bytes);
    }
    return stream.position() == offset;
}

} // namespace

PlyVertexThread::~PlyVertexThread()
{
    finish();
}

bool PlyVertexThread::start(const QString &fileName, FileStream &stream, PlyFormat format,
                            const PlyVertexReader &reader, const PlyElement &element,
                            MeshGeometry &geometry, QList<QVector3D> &texCoords, FileStream &rest)
{
    if (!rest.open(fileName, stream.progress()))
        return false;
    if (format != PlyFormat::Ascii) {
        const qint64 recordSize = element.binaryRecordSize();
        if (element.hasLists() || element.count > stream.remaining() / recordSize ||
            !rest.skip(stream.position() + element.count * recordSize))
            return false;
        thread = std::thread([this, &stream, format, &reader, &geometry, &texCoords] {
            error = reader.read(stream, format, geometry, texCoords);
            restInPlace = true;
        });
        return true;
    }
    // The element may start at the line end of the one before it.
    if (!rest.skip(stream.position()) || !skipSpace(rest) || !skipLines(rest, element.count))
        return false;
    const qint64 restStart = rest.position();
    thread = std::thread([this, &stream, &reader, &geometry, &texCoords, restStart] {
        error = reader.read(stream, PlyFormat::Ascii, geometry, texCoords);
        restInPlace = error.isEmpty() && onlySpaceUntil(stream, restStart);
    });
    return true;
}

QString PlyVertexThread::finish()
{
    if (thread.joinable())
        thread.join();
    return error;
}

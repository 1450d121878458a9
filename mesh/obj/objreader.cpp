// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objreader.h"

#include "mesh/filestream.h"
#include "mesh/obj/objbuilder.h"
#include "mesh/obj/objlines.h"
#include "mesh/obj/objpart.h"
#include "mesh/parallel.h"
#include "mesh/readprogress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Smaller parts gain less than a thread costs.
constexpr qint64 smallestPart = 4 << 20;
// Every vertex and texture coordinate takes at least 5 bytes, so a file this small holds fewer
// than an int counts, and parts need not check the whole file's counts.
constexpr qint64 largestFileInParts = qint64(INT_MAX) * 5;

// What the first bytes say about the text's encoding: empty for UTF-8 and ASCII, else an error.
QString encodingError(const FileStream &stream)
{
    const auto *bytes = reinterpret_cast<const uchar *>(stream.data());
    const qsizetype available = stream.available();
    const bool utf16Mark = available >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                                              (bytes[0] == 0xFF && bytes[1] == 0xFE));
    // Text of ASCII letters in UTF-16 has a zero byte beside every letter.
    const bool zeros = available >= 2 && (bytes[0] == 0 || bytes[1] == 0);
    if (utf16Mark || zeros)
        return QCoreApplication::translate(
            "ObjReader", "The file is UTF-16 text; OBJ files are read as UTF-8 or ASCII "
                         "(save it again in one of those)");
    return {};
}

// The first line start at or after `offset` (above 0) that no continued statement runs across;
// -1 when none comes soon.
qint64 partStart(QFile &file, qint64 offset)
{
    // The line end before `offset` counts, and the "\" and "\r" that may precede it.
    const qint64 from = std::max<qint64>(offset - 3, 0);
    if (!file.seek(from))
        return -1;
    const QByteArray bytes = file.read(1 << 16);
    for (qsizetype i = qsizetype(offset - 1 - from); i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        qsizetype last = i - 1;
        if (last >= 0 && bytes[last] == '\r')
            --last;
        if (last < 0 || bytes[last] != '\\')
            return from + i + 1;
    }
    return -1;
}

// Where the parts after the first start, increasing, for parts nominally at `offsets`.
QList<qint64> partStarts(const QString &fileName, const QList<qint64> &offsets, qint64 size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<qint64> starts;
    for (const qint64 offset : offsets) {
        const qint64 start = offset > 0 ? partStart(file, offset) : -1;
        if (start > (starts.isEmpty() ? 0 : starts.last()) && start < size)
            starts << start;
    }
    return starts;
}

// Offsets that split a file into parts, one per core: the first, whose thread then takes the
// others into the mesh, a fifth smaller than the rest, which are of one size.
QList<qint64> partOffsets(qint64 size)
{
    if (size > largestFileInParts)
        return {};
    const qint64 parts = std::min<qint64>(usableCores(), size / smallestPart);
    if (parts < 2)
        return {};
    const qint64 first = size * 4 / (5 * parts);
    QList<qint64> offsets;
    for (qint64 part = 1; part < parts; ++part)
        offsets << first + (size - first) * (part - 1) / (parts - 1);
    return offsets;
}

// A part after the first, read on a thread of its own. Parts written at once share no cache line.
struct alignas(64) PartRead
{
    ObjPart part;
    ObjStatements statements{part};
    QString unopened; // why the file could not be opened again
    bool read = false;
    int lineCount = 0;
};

void readPart(const QString &fileName, ReadProgress *progress, qint64 start, qint64 end,
              PartRead &into)
{
    FileStream stream;
    if (!stream.open(fileName, progress) || !stream.skip(start)) {
        into.unopened = stream.errorString();
        return;
    }
    if (end >= 0)
        stream.endAt(end);
    into.part.expect((end < 0 ? stream.fileSize() : end) - start);
    ObjLines lines(stream, into.statements);
    into.read = lines.read();
    into.lineCount = lines.lineCount();
}

} // namespace

MeshReadResult readObj(const QString &fileName, ReadProgress *progress)
{
    return readObjInParts(fileName, partOffsets(QFileInfo(fileName).size()), progress);
}

MeshReadResult readObjInParts(const QString &fileName, const QList<qint64> &offsets,
                              ReadProgress *progress)
{
    FileStream stream;
    if (!stream.open(fileName, progress))
        return unopenedRead(stream.errorString());
    stream.require(3);
    MeshReadResult failed;
    failed.error = encodingError(stream);
    if (!failed.ok())
        return failed;
    if (stream.available() >= 3 && std::memcmp(stream.data(), "\xEF\xBB\xBF", 3) == 0)
        stream.consume(3); // a byte order mark of UTF-8
    // Pipes are read once, front to back.
    const QList<qint64> starts = stream.seekable() && stream.sizeKnown() && !offsets.isEmpty()
                                     ? partStarts(fileName, offsets, stream.fileSize())
                                     : QList<qint64>();
    ObjBuilder builder(QFileInfo(fileName).path());
    ObjStatements statements(builder);
    if (!starts.isEmpty())
        stream.endAt(starts.first());
    ObjLines lines(stream, statements);
    bool read = false;
    std::vector<PartRead> parts(size_t(starts.size()));
    // The calling thread takes the last range: it reads the first part, into the builder on its
    // stack, while the other threads keep theirs on their own.
    const qsizetype partCount = starts.size() + 1;
    forEachPart(partCount, 1, [&](qsizetype first, qsizetype last) {
        for (qsizetype range = first; range < last; ++range) {
            const qsizetype part = partCount - 1 - range;
            if (part == 0)
                read = lines.read();
            else
                readPart(fileName, progress, starts[part - 1],
                         part < starts.size() ? starts[part] : -1, parts[size_t(part - 1)]);
        }
    });
    if (progress && progress->cancelled())
        return cancelledRead();
    if (!read) {
        failed.error = statements.error();
        return failed;
    }
    // The first error in the file wins.
    int firstLine = lines.lineCount() + 1;
    for (const PartRead &part : parts) {
        if (!part.unopened.isEmpty())
            return unopenedRead(part.unopened);
        if (!part.read) {
            failed.error = part.statements.error(firstLine);
            return failed;
        }
        firstLine += part.lineCount;
    }
    std::vector<std::pair<qsizetype, qsizetype>> before; // positions and texture coordinates
    before.emplace_back(builder.positionCount(), builder.texCoordCount());
    for (const PartRead &part : parts)
        before.emplace_back(before.back().first + part.part.positionCount(),
                            before.back().second + part.part.texCoordCount());
    forEachPart(parts.size(), 1, [&](qsizetype first, qsizetype last) {
        for (qsizetype part = first; part < last; ++part)
            parts[size_t(part)].part.resolve(before[size_t(part)].first,
                                             before[size_t(part)].second);
    });
    firstLine = lines.lineCount() + 1;
    for (PartRead &part : parts) {
        builder.append(std::move(part.part), firstLine);
        firstLine += part.lineCount;
    }
    return builder.finish();
}

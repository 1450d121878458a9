// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/filestream.h"

#include "mesh/largearray.h"
#include "mesh/readprogress.h"

#include <algorithm>
#include <cstring>

FileStream::FileStream(qsizetype bufferSize)
    : buffer(new char[bufferSize])
    , capacity(bufferSize)
    , cursor(buffer.get())
    , windowEnd(buffer.get())
{}

bool FileStream::open(const QString &fileName, ReadProgress *progress)
{
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    canSeek = !file.isSequential();
    // Pipes report no size, and files of some file systems a size of 0 whatever they hold.
    const qint64 reported = canSeek ? file.size() : 0;
    size = reported > 0 ? reported : -1;
    watcher = progress;
    if (watcher)
        watcher->setTotal(size);
    return true;
}

void FileStream::markExhausted()
{
    exhausted = true;
    // A file of unknown size ends where its bytes end.
    if (!sizeKnown())
        size = windowOffset + (windowEnd - buffer.get());
}

bool FileStream::refill()
{
    if (exhausted)
        return false;
    if (watcher && watcher->cancelled()) {
        exhausted = true;
        return false;
    }
    char *keepFrom = startHeld && windowOffset == 0 ? buffer.get() : cursor;
    const qsizetype kept = windowEnd - keepFrom;
    if (keepFrom != buffer.get()) {
        std::memmove(buffer.get(), keepFrom, size_t(kept));
        windowOffset += keepFrom - buffer.get();
        cursor -= keepFrom - buffer.get();
    }
    if (kept == capacity) {
        std::unique_ptr<char[]> larger(new char[capacity * 2]);
        std::memcpy(larger.get(), buffer.get(), size_t(kept));
        cursor = larger.get() + (cursor - buffer.get());
        buffer = std::move(larger);
        capacity *= 2;
    }
    windowEnd = buffer.get() + kept;
    qint64 room = capacity - kept;
    if (endOffset >= 0)
        room = std::min(room, endOffset - (windowOffset + kept));
    const qint64 read = room > 0 ? file.read(windowEnd, room) : 0;
    if (read <= 0) {
        markExhausted();
        return false;
    }
    windowEnd += read;
    if (watcher)
        watcher->advance(read);
    return true;
}

void FileStream::endAt(qint64 end)
{
    endOffset = end;
    windowEnd = std::min(windowEnd, buffer.get() + (end - windowOffset));
}

bool FileStream::require(qsizetype bytes)
{
    while (available() < bytes) {
        if (!refill())
            return false;
    }
    return true;
}

bool FileStream::holds(qint64 bytes)
{
    // Only what the file really holds is buffered, however many bytes are asked for.
    return sizeKnown() ? bytes <= remaining() : require(bytes);
}

bool FileStream::skip(qint64 bytes)
{
    if (sizeKnown() && bytes > remaining())
        return false;
    if (bytes <= available()) {
        consume(qsizetype(bytes));
        return true;
    }
    // Past the end of a file, seeking succeeds: where the size is unknown the bytes are read.
    if (!canSeek || !sizeKnown()) {
        while (bytes > available()) {
            bytes -= available();
            consume(available());
            if (!refill())
                return false;
        }
        consume(qsizetype(bytes));
        return true;
    }
    const qint64 target = position() + bytes;
    if (!file.seek(target))
        return false;
    windowOffset = target;
    cursor = windowEnd = buffer.get();
    return true;
}

bool FileStream::rewind()
{
    if (windowOffset == 0) {
        cursor = buffer.get();
        return true;
    }
    if (!canSeek || !file.seek(0))
        return false;
    windowOffset = 0;
    cursor = windowEnd = buffer.get();
    exhausted = false;
    return true;
}

qint64 FileStream::readStraight(char *out, qint64 bytes)
{
    constexpr qint64 piece = 4 << 20;
    qint64 done = 0;
    while (done < bytes && !(watcher && watcher->cancelled())) {
        const qint64 read = file.read(out + done, std::min(piece, bytes - done));
        if (read <= 0)
            break;
        done += read;
        if (watcher)
            watcher->advance(read);
    }
    return done;
}

qint64 FileStream::readAt(qint64 offset, char *out, qint64 bytes)
{
    if (!canSeek || !file.seek(offset))
        return 0;
    const qint64 done = readStraight(out, bytes);
    windowOffset = offset + done;
    cursor = windowEnd = buffer.get();
    exhausted = false;
    return done;
}

QByteArray FileStream::readAll()
{
    QByteArray all(data(), available());
    consume(available());
    if (sizeKnown() && !exhausted) {
        // A file that grew since its size was taken is read to its end below.
        const qint64 start = position();
        const qint64 buffered = all.size();
        all.reserve(remaining() + buffered);
        adviseHugePages(all.data(), size_t(remaining() + buffered));
        all.resize(remaining() + buffered);
        const qint64 done = buffered + readStraight(all.data() + buffered, all.size() - buffered);
        all.resize(done);
        windowOffset = start + (done - buffered);
        cursor = windowEnd = buffer.get();
    }
    // A cancelled read ends the refills too.
    while (refill()) {
        all.append(data(), available());
        consume(available());
    }
    return watcher && watcher->cancelled() ? QByteArray() : all;
}

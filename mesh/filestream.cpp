#include "mesh/filestream.h"

#include "mesh/readprogress.h"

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
    size = file.size();
    watcher = progress;
    if (watcher)
        watcher->setTotal(size);
    return true;
}

bool FileStream::refill()
{
    if (exhausted)
        return false;
    if (watcher && watcher->cancelled()) {
        exhausted = true;
        return false;
    }
    const qsizetype kept = available();
    if (cursor != buffer.get()) {
        std::memmove(buffer.get(), cursor, size_t(kept));
        windowOffset += cursor - buffer.get();
    }
    if (kept == capacity) {
        std::unique_ptr<char[]> larger(new char[capacity * 2]);
        std::memcpy(larger.get(), buffer.get(), size_t(kept));
        buffer = std::move(larger);
        capacity *= 2;
    }
    cursor = buffer.get();
    windowEnd = cursor + kept;
    const qint64 read = file.read(windowEnd, capacity - kept);
    if (read <= 0) {
        exhausted = true;
        return false;
    }
    windowEnd += read;
    if (watcher)
        watcher->advance(read);
    return true;
}

bool FileStream::require(qsizetype bytes)
{
    while (available() < bytes) {
        if (bytes > capacity) {
            std::unique_ptr<char[]> larger(new char[bytes]);
            std::memcpy(larger.get(), cursor, size_t(available()));
            windowOffset += cursor - buffer.get();
            windowEnd = larger.get() + available();
            cursor = larger.get();
            buffer = std::move(larger);
            capacity = bytes;
        }
        if (!refill())
            return false;
    }
    return true;
}

bool FileStream::skip(qint64 bytes)
{
    if (bytes > remaining())
        return false;
    if (bytes <= available()) {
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

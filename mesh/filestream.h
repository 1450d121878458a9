// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <memory>

class ReadProgress;

// Reads a file front to back through one reused buffer. On virtual machines mapping a file's
// pages costs several times more than copying them, so nothing is mapped.
//
// Some files do not tell their size: named pipes, process substitution, /dev/stdin, files of
// some network file systems. Those are read to their end all the same; their size is known once
// the end was reached.
class FileStream
{
public:
    explicit FileStream(qsizetype bufferSize = 1 << 20);

    // False when the file cannot be opened; errorString() says why. With `progress` every read
    // is counted there, and a cancelled progress ends the file as if it were exhausted.
    bool open(const QString &fileName, ReadProgress *progress = nullptr);
    ReadProgress *progress() const { return watcher; }
    QString errorString() const { return file.errorString(); }

    // False for pipes and the like: they can neither seek nor be opened a second time at the
    // same place.
    bool seekable() const { return canSeek; }
    bool sizeKnown() const { return size >= 0; }
    // -1 until known.
    qint64 fileSize() const { return size; }
    // File offset of data().
    qint64 position() const { return windowOffset + (cursor - buffer.get()); }
    // Bytes of the file from data() to its end; only when the size is known.
    qint64 remaining() const { return size - position(); }
    // Whether at least `bytes` more bytes follow data(). A file of unknown size is read ahead
    // until they are available or the file ends, which moves data().
    bool holds(qint64 bytes);
    // Whether the buffer holds everything up to the end of the file.
    bool bufferedToEnd() const { return exhausted || (sizeKnown() && available() >= remaining()); }

    // The bytes read but not yet consumed.
    const char *data() const { return cursor; }
    qsizetype available() const { return windowEnd - cursor; }
    void consume(qsizetype bytes) { cursor += bytes; }

    // Makes at least `bytes` bytes available, reading more (and growing the buffer when it is too
    // small); false when the file ends first, with what it holds left available.
    bool require(qsizetype bytes);
    // Reads more unless the file is exhausted: false when nothing more could be read. A full
    // buffer grows.
    bool refill();
    // Moves `bytes` ahead, seeking past what the buffer does not hold where the file can seek and
    // tells its size; false when the file is shorter (a file of known size then stays put).
    bool skip(qint64 bytes);
    // Ends the stream at the file offset `end`, at or after data(), as if the file ended there: a
    // part of a file read on its own reads, and counts into the progress, no bytes of the next.
    void endAt(qint64 end);
    // The rest of the file, read straight into one array where its size is known (without the
    // copy through the buffer). Empty when it was cancelled.
    QByteArray readAll();
    // Reads `bytes` bytes from `offset` of a seekable file straight into `out`, past the buffer,
    // which is left empty there: fewer when the file ends first or the read is cancelled.
    qint64 readAt(qint64 offset, char *out, qint64 bytes);

    // While the start is held, consumed bytes stay in the buffer, so that rewind() can go back to
    // the start also of a pipe.
    void holdStart(bool hold) { startHeld = hold; }
    // Back to the first byte of the file; false when that is no longer possible.
    bool rewind();

private:
    void markExhausted();
    // Reads up to `bytes` bytes from the file's position into `out`, in pieces so that a
    // cancelled read stops soon.
    qint64 readStraight(char *out, qint64 bytes);

    QFile file;
    std::unique_ptr<char[]> buffer;
    qsizetype capacity;
    char *cursor = nullptr;
    char *windowEnd = nullptr;
    qint64 windowOffset = 0; // file offset of buffer[0]
    qint64 size = -1;
    qint64 endOffset = -1; // where endAt() ends the stream
    bool canSeek = false;
    bool exhausted = false;
    bool startHeld = false;
    ReadProgress *watcher = nullptr;
};

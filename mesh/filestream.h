#pragma once

#include <QFile>
#include <QString>

#include <memory>

class ReadProgress;

// Reads a file front to back through one reused buffer. On virtual machines mapping a file's
// pages costs several times more than copying them, so nothing is mapped.
class FileStream
{
public:
    explicit FileStream(qsizetype bufferSize = 1 << 20);

    // False when the file cannot be opened; errorString() says why. With `progress` every read
    // is counted there, and a cancelled progress ends the file as if it were exhausted.
    bool open(const QString &fileName, ReadProgress *progress = nullptr);
    ReadProgress *progress() const { return watcher; }
    QString errorString() const { return file.errorString(); }

    qint64 fileSize() const { return size; }
    // File offset of data().
    qint64 position() const { return windowOffset + (cursor - buffer.get()); }
    // Bytes of the file from data() to its end.
    qint64 remaining() const { return size - position(); }

    // The bytes read but not yet consumed.
    const char *data() const { return cursor; }
    qsizetype available() const { return windowEnd - cursor; }
    void consume(qsizetype bytes) { cursor += bytes; }

    // Makes at least `bytes` bytes available, reading more (and growing the buffer when it is too
    // small); false when the file ends first, with what it holds left available.
    bool require(qsizetype bytes);
    // Reads more unless the file is exhausted: false when nothing more could be read.
    bool refill();
    // Moves `bytes` ahead, seeking past what the buffer does not hold; false, without moving,
    // when the file is shorter.
    bool skip(qint64 bytes);
    bool atEnd() const { return cursor == windowEnd && exhausted; }

private:
    QFile file;
    std::unique_ptr<char[]> buffer;
    qsizetype capacity;
    char *cursor = nullptr;
    char *windowEnd = nullptr;
    qint64 windowOffset = 0; // file offset of buffer[0]
    qint64 size = 0;
    bool exhausted = false;
    ReadProgress *watcher = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <charconv>
#include <cstring>
#include <vector>

// Collects bytes in a large buffer and hands them to the file in big blocks: writing tens of
// millions of small values one call at a time would take minutes.
class BufferedFile
{
public:
    explicit BufferedFile(const QString &fileName)
        : file(fileName)
        , buffer(4 << 20)
    {}

    bool open()
    {
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return true;
        error = file.errorString();
        return false;
    }
    // Why opening or writing failed.
    QString errorString() const { return error; }

    // Room for at least `bytes` more bytes; returns where to put them, then call commit().
    char *reserve(size_t bytes)
    {
        if (used + bytes > buffer.size())
            flush();
        if (bytes > buffer.size())
            buffer.resize(bytes);
        return buffer.data() + used;
    }
    void commit(char *end) { used = size_t(end - buffer.data()); }

    void append(const char *data, size_t bytes)
    {
        char *out = reserve(bytes);
        std::memcpy(out, data, bytes);
        commit(out + bytes);
    }
    void append(const QByteArray &bytes) { append(bytes.constData(), size_t(bytes.size())); }

    bool finish()
    {
        flush();
        if (error.isEmpty() && !file.flush())
            error = file.errorString();
        file.close();
        return error.isEmpty();
    }

private:
    void flush()
    {
        if (used > 0 && error.isEmpty() && file.write(buffer.data(), qint64(used)) != qint64(used))
            error = file.errorString();
        used = 0;
    }

    QFile file;
    std::vector<char> buffer;
    size_t used = 0;
    QString error;
};

// Shortest text that reads back as the same value, independent of the locale.
template <typename T> char *putNumber(char *out, T value)
{
    return std::to_chars(out, out + 32, value).ptr;
}

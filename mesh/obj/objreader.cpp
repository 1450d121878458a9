// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objreader.h"

#include "mesh/filestream.h"
#include "mesh/obj/objparser.h"
#include "mesh/readprogress.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// A line this long is no text, and no exporter writes one.
constexpr qsizetype longestLine = 64 << 20;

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

// Takes the statements of the file line by line, joining lines that end with "\" to the next.
class ObjLines
{
public:
    ObjLines(FileStream &input, ObjParser &target)
        : stream(input)
        , parser(target)
    {}

    bool read()
    {
        for (;;) {
            const char *begin = stream.data();
            const auto *newline = static_cast<const char *>(
                std::memchr(begin + searched, '\n', size_t(stream.available() - searched)));
            if (!newline) {
                searched = stream.available();
                if (searched > longestLine) {
                    parser.fail(
                        QCoreApplication::translate("ObjReader", "Line longer than %1 bytes")
                            .arg(longestLine),
                        lineNumber + 1, 1);
                    return false;
                }
                if (stream.refill())
                    continue;
                // The last line may lack its line end.
                if (stream.available() == 0)
                    return pending.isEmpty() || take(pending.constData(), pending.constData());
                newline = stream.data() + stream.available();
                begin = stream.data();
            }
            searched = 0;
            const char *end = newline > begin && newline[-1] == '\r' ? newline - 1 : newline;
            const qsizetype consumed = std::min<qsizetype>(newline + 1 - begin, stream.available());
            ++lineNumber;
            const bool ok =
                end > begin && end[-1] == '\\' ? continued(begin, end - 1) : take(begin, end);
            stream.consume(consumed);
            if (!ok)
                return false;
        }
    }

private:
    // A line that ends with "\" goes on in the next.
    bool continued(const char *begin, const char *end)
    {
        if (pending.isEmpty())
            firstLine = lineNumber;
        pending.append(begin, end - begin);
        pending.append(' ');
        return true;
    }
    bool take(const char *begin, const char *end)
    {
        if (pending.isEmpty())
            return parser.statement(begin, end, lineNumber);
        pending.append(begin, end - begin);
        const QByteArray statement = std::exchange(pending, {});
        return parser.statement(statement.constData(), statement.constData() + statement.size(),
                                firstLine);
    }

    FileStream &stream;
    ObjParser &parser;
    qsizetype searched = 0; // bytes at data() known to hold no line end
    int lineNumber = 0;
    int firstLine = 0;
    QByteArray pending; // a statement continued on the next line
};

} // namespace

MeshReadResult readObj(const QString &fileName, ReadProgress *progress)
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
    ObjParser parser(QFileInfo(fileName).path());
    ObjLines lines(stream, parser);
    const bool read = lines.read();
    if (progress && progress->cancelled())
        return cancelledRead();
    if (!read) {
        failed.error = parser.error();
        return failed;
    }
    return parser.finish();
}

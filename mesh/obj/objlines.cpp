// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objlines.h"

#include "mesh/filestream.h"
#include "mesh/obj/objstatements.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A line this long is no text, and no exporter writes one.
constexpr qsizetype longestLine = 64 << 20;

} // namespace

bool ObjLines::read()
{
    for (;;) {
        const char *begin = stream.data();
        const auto *newline = static_cast<const char *>(
            std::memchr(begin + searched, '\n', size_t(stream.available() - searched)));
        if (!newline) {
            searched = stream.available();
            if (searched > longestLine) {
                statements.fail(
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

bool ObjLines::continued(const char *begin, const char *end)
{
    if (pending.isEmpty())
        firstLine = lineNumber;
    pending.append(begin, end - begin);
    pending.append(' ');
    return true;
}

bool ObjLines::take(const char *begin, const char *end)
{
    if (pending.isEmpty())
        return statements.statement(begin, end, lineNumber);
    pending.append(begin, end - begin);
    const QByteArray statement = std::exchange(pending, {});
    return statements.statement(statement.constData(), statement.constData() + statement.size(),
                                firstLine);
}

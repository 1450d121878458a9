// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/stl/stlascii.h"
#include "mesh/meshreadresult.h"

#include "mesh/largearray.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// Longer lines are no text STL; the limit keeps a runaway file from filling the memory.
constexpr qsizetype maxLineLength = 1 << 20;
// Some editors begin text files with it.
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
// The shortest facet: "facet", "outer loop", three "vertex 0 0 0", "endloop" and "endfacet",
// each with its newline. It bounds the number of corners a file can hold.
constexpr qint64 shortestFacet = 73;

// Space, tab, carriage return, vertical tab and form feed: what separates words on a line.
bool isBlank(char c)
{
    constexpr quint64 blanks =
        1ull << ' ' | 1ull << '\t' | 1ull << '\r' | 1ull << '\v' | 1ull << '\f';
    return uchar(c) <= ' ' && (blanks >> uchar(c) & 1);
}

// Keywords in any case: some writers use capitals.
bool isKeyword(std::string_view word, std::string_view keyword)
{
    return word.size() == keyword.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// Parses the number at the start of [first, last) as float directly, so that it rounds as the
// binary format stores it, and in the C notation whatever the locale.
std::from_chars_result parseFloat(const char *first, const char *last, float &value)
{
    if (last - first > 1 && first[0] == '+' && first[1] != '-')
        ++first; // from_chars takes no plus sign
    const std::from_chars_result parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // A number too small for a float rounds to zero; one too large stays out of range.
        double wide = 0;
        const std::from_chars_result widened = std::from_chars(first, last, wide);
        if (widened.ec == std::errc() && std::fabs(wide) < 1) {
            value = float(wide);
            return widened;
        }
    }
    return parsed;
}

class AsciiStlParser
{
public:
    AsciiStlParser(FileStream &input, MeshReadResult &output)
        : file(input)
        , result(output)
        , corners(output.geometry.vertices)
    {}

    void run();

private:
    bool readLine();
    bool readRawLine();
    std::string_view word();
    void skipBlanks();
    bool lineEnds() const { return rest.empty(); }
    bool lineEndsAfter(std::string_view keyword);
    bool expectLine(std::initializer_list<std::string_view> words);
    bool readSolid();
    bool readFacet();
    bool readCorner(QVector3D &corner);
    bool fail(const QString &what);

    FileStream &file;
    MeshReadResult &result;
    QList<QVector3D> &corners;
    std::string_view rest; // what is left of the current line
    qint64 lineNumber = 0;
};

void AsciiStlParser::run()
{
    // Where the size is unknown the list grows as facets come.
    if (file.sizeKnown()) {
        const qsizetype capacity = 3 * (file.fileSize() / shortestFacet + 1);
        corners.reserve(capacity);
        adviseHugePages(corners.data(), size_t(capacity) * sizeof(QVector3D));
    }
    if (file.require(utf8ByteOrderMark.size()) &&
        std::string_view(file.data(), utf8ByteOrderMark.size()) == utf8ByteOrderMark)
        file.consume(utf8ByteOrderMark.size());

    bool endedInsideSolid = false;
    while (!endedInsideSolid && readLine()) {
        if (!isKeyword(word(), "solid"))
            return (void)fail(QCoreApplication::translate("StlReader", "expected 'solid'"));
        endedInsideSolid = !readSolid();
    }
    if (!result.ok() || !endedInsideSolid)
        return;
    const qsizetype triangles = corners.size() / 3;
    if (triangles == 0)
        result.error =
            QCoreApplication::translate("StlReader", "The file ends at line %1 without 'endsolid' "
                                                     "and holds no complete triangle")
                .arg(lineNumber);
    else
        result.warnings << QCoreApplication::translate(
                               "StlReader", "The file ends at line %1 without 'endsolid'; read "
                                            "the %2 complete triangles before it")
                               .arg(lineNumber)
                               .arg(triangles);
}

// The next line that is not blank; false at the end of the file or on an error.
bool AsciiStlParser::readLine()
{
    while (readRawLine()) {
        skipBlanks();
        if (!rest.empty())
            return true;
    }
    return false;
}

bool AsciiStlParser::readRawLine()
{
    qsizetype scanned = 0;
    for (;;) {
        const char *data = file.data();
        const qsizetype available = file.available();
        if (const void *newline = std::memchr(data + scanned, '\n', size_t(available - scanned))) {
            const qsizetype length = static_cast<const char *>(newline) - data;
            rest = std::string_view(data, size_t(length));
            file.consume(length + 1);
            ++lineNumber;
            return true;
        }
        scanned = available;
        if (scanned > maxLineLength) {
            ++lineNumber;
            return fail(QCoreApplication::translate("StlReader", "longer than %1 bytes")
                            .arg(maxLineLength));
        }
        if (!file.refill()) {
            if (available == 0)
                return false;
            rest = std::string_view(file.data(), size_t(available));
            file.consume(available);
            ++lineNumber;
            return true;
        }
    }
}

// The next word of the current line; empty at its end.
std::string_view AsciiStlParser::word()
{
    size_t length = 0;
    while (length < rest.size() && !isBlank(rest[length]))
        ++length;
    const std::string_view next = rest.substr(0, length);
    rest.remove_prefix(length);
    skipBlanks();
    return next;
}

void AsciiStlParser::skipBlanks()
{
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
}

bool AsciiStlParser::expectLine(std::initializer_list<std::string_view> words)
{
    if (!readLine())
        return false;
    for (const std::string_view expected : words) {
        if (!isKeyword(word(), expected)) {
            QStringList texts;
            for (const std::string_view w : words)
                texts << QString::fromLatin1(w.data(), qsizetype(w.size()));
            return fail(QCoreApplication::translate("StlReader", "expected '%1'")
                            .arg(texts.join(QLatin1Char(' '))));
        }
    }
    return lineEndsAfter(*(words.end() - 1));
}

bool AsciiStlParser::lineEndsAfter(std::string_view keyword)
{
    return lineEnds() || fail(QCoreApplication::translate("StlReader", "unexpected text after %1")
                                  .arg(quotedWord(keyword)));
}

// The facets of one solid, after its "solid" line. False when the file ends first or on an error.
bool AsciiStlParser::readSolid()
{
    while (readLine()) {
        const std::string_view keyword = word();
        if (isKeyword(keyword, "endsolid"))
            return true; // the name after it is free text
        if (!isKeyword(keyword, "facet"))
            return fail(QCoreApplication::translate("StlReader", "expected 'facet' or 'endsolid'"));
        if (!readFacet())
            return false;
    }
    return false;
}

bool AsciiStlParser::readFacet()
{
    // The stored normal is never used: writers leave its values out or spell an undefined one in
    // ways no number parser takes, and all of that is accepted.
    if (!lineEnds() && !isKeyword(word(), "normal"))
        return fail(QCoreApplication::translate("StlReader", "expected 'facet normal'"));
    if (!expectLine({"outer", "loop"}))
        return false;

    QVector3D facet[3];
    for (int k = 0; k < 3; ++k) {
        if (!readLine())
            return false;
        const std::string_view keyword = word();
        if (isKeyword(keyword, "endloop"))
            return fail(
                QCoreApplication::translate("StlReader", "a facet with fewer than three vertices"));
        if (!isKeyword(keyword, "vertex"))
            return fail(QCoreApplication::translate("StlReader", "expected 'vertex'"));
        if (!readCorner(facet[k]))
            return false;
    }
    if (!readLine())
        return false;
    const std::string_view keyword = word();
    if (isKeyword(keyword, "vertex"))
        return fail(
            QCoreApplication::translate("StlReader", "a facet with more than three vertices"));
    if (!isKeyword(keyword, "endloop"))
        return fail(QCoreApplication::translate("StlReader", "expected 'endloop'"));
    if (!lineEndsAfter("endloop") || !expectLine({"endfacet"}))
        return false;
    for (const QVector3D &corner : facet)
        corners.push_back(corner);
    file.holdStart(false);
    return true;
}

bool AsciiStlParser::readCorner(QVector3D &corner)
{
    // Numbers are parsed in place, the hot path of the text format.
    for (int axis = 0; axis < 3; ++axis) {
        if (rest.empty())
            return fail(
                QCoreApplication::translate("StlReader", "expected three numbers after 'vertex'"));
        const char *end = rest.data() + rest.size();
        const auto [numberEnd, ec] = parseFloat(rest.data(), end, corner[axis]);
        if (ec != std::errc() || (numberEnd != end && !isBlank(*numberEnd))) {
            const QString text = quotedWord(word());
            if (ec == std::errc::result_out_of_range)
                return fail(
                    QCoreApplication::translate("StlReader", "%1 is too large for single precision")
                        .arg(text));
            return fail(QCoreApplication::translate("StlReader", "%1 is not a number").arg(text));
        }
        rest.remove_prefix(size_t(numberEnd - rest.data()));
        skipBlanks();
    }
    return lineEnds() ||
           fail(QCoreApplication::translate("StlReader", "expected three numbers after 'vertex'"));
}

bool AsciiStlParser::fail(const QString &what)
{
    result.error = QCoreApplication::translate("StlReader", "Line %1: %2")
                       .arg(QString::number(lineNumber), what);
    return false;
}

} // namespace

bool startsAsAsciiStl(std::string_view head)
{
    if (head.substr(0, utf8ByteOrderMark.size()) == utf8ByteOrderMark)
        head.remove_prefix(utf8ByteOrderMark.size());
    while (!head.empty() && (isBlank(head.front()) || head.front() == '\n'))
        head.remove_prefix(1);
    const size_t length = std::min(head.find_first_of(" \t\r\n\v\f"), head.size());
    return isKeyword(head.substr(0, length), "solid");
}

void readAsciiStlCorners(FileStream &file, MeshReadResult &result)
{
    file.holdStart(true);
    AsciiStlParser(file, result).run();
    file.holdStart(false);
}

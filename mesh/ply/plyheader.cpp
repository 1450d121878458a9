// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyheader.h"

#include "mesh/filestream.h"
#include "mesh/meshreadresult.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

struct ScalarName
{
    const char *name;
    PlyScalar type;
};

constexpr ScalarName scalarNames[] = {
    {"char", PlyScalar::Int8},      {"int8", PlyScalar::Int8},
    {"uchar", PlyScalar::UInt8},    {"uint8", PlyScalar::UInt8},
    {"short", PlyScalar::Int16},    {"int16", PlyScalar::Int16},
    {"ushort", PlyScalar::UInt16},  {"uint16", PlyScalar::UInt16},
    {"int", PlyScalar::Int32},      {"int32", PlyScalar::Int32},
    {"uint", PlyScalar::UInt32},    {"uint32", PlyScalar::UInt32},
    {"float", PlyScalar::Float32},  {"float32", PlyScalar::Float32},
    {"double", PlyScalar::Float64}, {"float64", PlyScalar::Float64},
};

// A header line longer than this is taken for binary garbage rather than searched to its end.
constexpr qsizetype maximumLineLength = 64 * 1024;

bool scalarNamed(const QByteArray &name, PlyScalar &type)
{
    for (const ScalarName &entry : scalarNames) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Takes the next line from the stream without its line end ("\n" or "\r\n"). A last line
// without a line end counts as a line. False at the end of the file, or when the line is too long.
bool takeLine(FileStream &stream, QByteArray &line, bool &tooLong)
{
    qsizetype searched = 0;
    for (;;) {
        const char *begin = stream.data();
        const auto *newline = static_cast<const char *>(
            std::memchr(begin + searched, '\n', size_t(stream.available() - searched)));
        if (newline) {
            const qsizetype length = newline - begin;
            line = QByteArray(begin, length);
            stream.consume(length + 1);
            break;
        }
        searched = stream.available();
        if (searched > maximumLineLength) {
            tooLong = true;
            return false;
        }
        if (!stream.refill()) {
            if (searched == 0)
                return false;
            line = QByteArray(stream.data(), searched);
            stream.consume(searched);
            break;
        }
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool parseCount(const QByteArray &word, qint64 &count)
{
    bool ok = false;
    count = word.toLongLong(&ok);
    return ok && count >= 0;
}

class HeaderParser
{
public:
    explicit HeaderParser(PlyHeader &target)
        : header(target)
    {}

    // Handles one line after the first; sets `finished` at "end_header".
    QString parseLine(const QByteArray &line, int lineNumber);
    bool finished = false;

private:
    QString format(const QList<QByteArray> &words);
    QString element(const QList<QByteArray> &words);
    QString property(const QList<QByteArray> &words);

    PlyHeader &header;
    bool formatSeen = false;
    // Names seen so far, so that a header of many thousand lines is checked in linear time.
    QSet<QByteArray> elementNames;
    QSet<QByteArray> propertyNames; // of the last element
};

QString HeaderParser::parseLine(const QByteArray &line, int lineNumber)
{
    const QByteArray simplified = line.simplified();
    if (simplified.isEmpty())
        return {};
    const QList<QByteArray> words = simplified.split(' ');
    const QByteArray &keyword = words.first();
    QString error;
    if (keyword == "comment") {
        header.comments.append(line.trimmed().mid(int(sizeof "comment")).trimmed());
        return {};
    }
    if (keyword == "obj_info")
        return {};
    if (keyword == "format")
        error = format(words);
    else if (keyword == "element")
        error = element(words);
    else if (keyword == "property")
        error = property(words);
    else if (keyword == "end_header")
        finished = true;
    else
        error =
            QCoreApplication::translate("PlyReader", "Unknown keyword %1").arg(quotedWord(keyword));
    if (finished && !formatSeen)
        error = QCoreApplication::translate("PlyReader", "No 'format' line before 'end_header'");
    if (error.isEmpty())
        return {};
    return QCoreApplication::translate("PlyReader", "%1 in header line %2")
        .arg(error, QString::number(lineNumber));
}

QString HeaderParser::format(const QList<QByteArray> &words)
{
    if (formatSeen)
        return QCoreApplication::translate("PlyReader", "Second 'format' line");
    if (words.size() != 3)
        return QCoreApplication::translate("PlyReader", "Malformed 'format' line");
    if (words[1] == "ascii")
        header.format = PlyFormat::Ascii;
    else if (words[1] == "binary_little_endian")
        header.format = PlyFormat::BinaryLittleEndian;
    else if (words[1] == "binary_big_endian")
        header.format = PlyFormat::BinaryBigEndian;
    else
        return QCoreApplication::translate("PlyReader", "Unknown format %1")
            .arg(quotedWord(words[1]));
    if (words[2] != "1.0")
        return QCoreApplication::translate("PlyReader", "Unsupported version %1")
            .arg(quotedWord(words[2]));
    formatSeen = true;
    return {};
}

QString HeaderParser::element(const QList<QByteArray> &words)
{
    if (words.size() != 3)
        return QCoreApplication::translate("PlyReader", "Malformed 'element' line");
    PlyElement element;
    element.name = words[1];
    if (!parseCount(words[2], element.count))
        return QCoreApplication::translate("PlyReader", "Bad element count %1")
            .arg(quotedWord(words[2]));
    if (elementNames.contains(element.name))
        return QCoreApplication::translate("PlyReader", "Second element %1")
            .arg(quotedWord(element.name));
    elementNames.insert(element.name);
    propertyNames.clear();
    header.elements.append(element);
    return {};
}

QString HeaderParser::property(const QList<QByteArray> &words)
{
    if (header.elements.isEmpty())
        return QCoreApplication::translate("PlyReader", "Property before any element");
    PlyElement &element = header.elements.last();
    PlyProperty property;
    qsizetype typeWord = 1;
    if (words.size() > 1 && words[1] == "list") {
        if (words.size() != 5)
            return QCoreApplication::translate("PlyReader", "Malformed list property line");
        property.isList = true;
        if (!scalarNamed(words[2], property.countType))
            return QCoreApplication::translate("PlyReader", "Unknown type %1")
                .arg(quotedWord(words[2]));
        if (!isPlyInteger(property.countType))
            return QCoreApplication::translate("PlyReader",
                                               "List count type %1 is not an integer type")
                .arg(quotedWord(words[2]));
        typeWord = 3;
    } else if (words.size() != 3) {
        return QCoreApplication::translate("PlyReader", "Malformed property line");
    }
    if (!scalarNamed(words[typeWord], property.type))
        return QCoreApplication::translate("PlyReader", "Unknown type %1")
            .arg(quotedWord(words[typeWord]));
    property.name = words[typeWord + 1];
    if (propertyNames.contains(property.name))
        return QCoreApplication::translate("PlyReader", "Second property %1 in element %2")
            .arg(quotedWord(property.name), quotedWord(element.name));
    propertyNames.insert(property.name);
    element.properties.append(property);
    return {};
}

} // namespace

int plyScalarSize(PlyScalar type)
{
    switch (type) {
    case PlyScalar::Int8:
    case PlyScalar::UInt8:
        return 1;
    case PlyScalar::Int16:
    case PlyScalar::UInt16:
        return 2;
    case PlyScalar::Int32:
    case PlyScalar::UInt32:
    case PlyScalar::Float32:
        return 4;
    case PlyScalar::Float64:
        return 8;
    }
    return 0;
}

int PlyElement::propertyIndex(const char *propertyName) const
{
    for (qsizetype i = 0; i < properties.size(); ++i) {
        if (properties[i].name == propertyName)
            return int(i);
    }
    return -1;
}

bool PlyElement::hasLists() const
{
    return std::any_of(properties.cbegin(), properties.cend(),
                       [](const PlyProperty &property) { return property.isList; });
}

qint64 PlyElement::binaryRecordSize() const
{
    qint64 size = 0;
    for (const PlyProperty &property : properties)
        size += plyScalarSize(property.isList ? property.countType : property.type);
    return size;
}

qint64 PlyElement::minimumRecordSize(PlyFormat format) const
{
    // In ASCII every value takes at least one digit and one separator.
    const qint64 size = format == PlyFormat::Ascii ? 2 * properties.size() : binaryRecordSize();
    return std::max<qint64>(size, 1);
}

const PlyElement *PlyHeader::element(const char *elementName) const
{
    for (const PlyElement &candidate : elements) {
        if (candidate.name == elementName)
            return &candidate;
    }
    return nullptr;
}

QString readPlyHeader(FileStream &stream, PlyHeader &header)
{
    header = PlyHeader();
    QByteArray line;
    bool tooLong = false;
    if (!takeLine(stream, line, tooLong) || line.trimmed() != "ply")
        return QCoreApplication::translate("PlyReader", "Wrong magic number. Expected 'ply'");
    HeaderParser parser(header);
    for (int lineNumber = 2; !parser.finished; ++lineNumber) {
        if (!takeLine(stream, line, tooLong)) {
            if (tooLong)
                return QCoreApplication::translate("PlyReader", "Header line %1 is too long")
                    .arg(lineNumber);
            return QCoreApplication::translate(
                "PlyReader", "Unterminated header: the file ends before 'end_header'");
        }
        const QString error = parser.parseLine(line, lineNumber);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

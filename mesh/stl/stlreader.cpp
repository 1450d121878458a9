// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/stl/stlreader.h"

#include "mesh/finitepoint.h"
#include "mesh/largearray.h"
#include "mesh/readprogress.h"
#include "mesh/stl/stlascii.h"
#include "mesh/stl/stlbinary.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

namespace {

// Many binary files begin with "solid" too. A binary file holds the records its count announces;
// a truncated one still shows zero bytes in its padded header or in a count below 2^24, which
// text never holds. Where the size is unknown only those zero bytes tell.
bool looksBinary(std::string_view head, const FileStream &file)
{
    if (head.size() < size_t(binaryStlPreamble))
        return false;
    const qint32 count = qFromLittleEndian<qint32>(head.data() + 80);
    return (file.sizeKnown() && count >= 0 &&
            binaryStlPreamble + binaryStlRecord * count <= file.fileSize()) ||
           head.substr(0, size_t(binaryStlPreamble)).find('\0') != std::string_view::npos;
}

// Text holds no control bytes but white space; binary records rarely go without.
bool isText(std::string_view bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) {
        return (uchar(c) >= ' ' && uchar(c) != 0x7f) || (c >= '\t' && c <= '\r');
    });
}

// A text file's first bytes: the header, the count and a record of a binary file would hold
// control bytes.
bool beginsAsText(std::string_view head)
{
    return !head.empty() && isText(head.substr(0, size_t(binaryStlPreamble + binaryStlRecord)));
}

// A file shorter than its count announces may be a truncated binary STL, or no STL at all (an
// image, say). The coordinates of a scan are finite and below 1e12 in any unit; the bytes of
// other files, taken for floats, rarely are in all of several triangles.
bool plausibleCorners(const QList<QVector3D> &corners)
{
    const qsizetype checked = std::min<qsizetype>(corners.size(), 3 * 8);
    return std::all_of(corners.cbegin(), corners.cbegin() + checked, [](const QVector3D &corner) {
        return isFinitePoint(corner) && std::fabs(corner.x()) <= 1e12f &&
               std::fabs(corner.y()) <= 1e12f && std::fabs(corner.z()) <= 1e12f;
    });
}

quint32 announcedTriangles(const FileStream &file)
{
    return qFromLittleEndian<quint32>(file.data() + 80);
}

// Reads a binary STL from its start, which holds at least the preamble.
void readBinary(FileStream &file, MeshReadResult &result)
{
    const quint32 announced = announcedTriangles(file);
    readBinaryStlCorners(file, result);
    const bool complete = result.geometry.vertices.size() == 3 * qint64(announced);
    if (result.ok() && !complete && !plausibleCorners(result.geometry.vertices)) {
        result = MeshReadResult();
        result.error = QStringLiteral("No STL file: it holds fewer triangles than the %1 its "
                                      "header announces, and what it holds are no coordinates")
                           .arg(qint32(announced));
    }
}

// Reads a file taken for text as a text STL. One that fails as text before its first complete
// facet may be binary all the same, if it holds a triangle. When its first bytes hold control
// bytes, it is: a binary file whose header begins with "solid". When they are text, only if it
// holds exactly the records its count announces; otherwise the text reader's error stands, as a
// text read as binary makes a mesh of nonsense.
void readTextOrBinary(FileStream &file, MeshReadResult &result)
{
    readAsciiStlCorners(file, result);
    if (result.ok() || !result.geometry.vertices.isEmpty() || !file.rewind() ||
        !file.require(binaryStlPreamble + binaryStlRecord))
        return;
    const bool text = beginsAsText(std::string_view(file.data(), size_t(file.available())));
    const qint64 announced = announcedTriangles(file);
    if (text && file.sizeKnown() &&
        file.fileSize() != binaryStlPreamble + binaryStlRecord * announced)
        return;
    MeshReadResult binary;
    readBinary(file, binary);
    const bool complete = binary.geometry.vertices.size() == 3 * announced;
    // A pipe tells its size only at its end.
    if (text && (!complete || file.holds(1)))
        return;
    const QString textError = result.error;
    result = std::move(binary);
    // A binary file that holds what it announces is no surprise.
    if (result.ok() && !complete)
        result.warnings.prepend(
            QCoreApplication::translate(
                "StlReader", "Begins with 'solid' but is no text STL (%1); read as binary")
                .arg(textError));
}

// Makes every corner a vertex of its own, coloured white. A triangle with a coordinate that is
// no finite number is left out: it has no normal and would carry the centre off to infinity.
MeshGeometry separateTriangles(QList<QVector3D> &&corners, QStringList &warnings)
{
    QVector3D *kept = corners.data();
    const QVector3D *end = corners.constData() + corners.size();
    for (const QVector3D *t = corners.constData(); t != end; t += 3) {
        if (isFinitePoint(t[0]) && isFinitePoint(t[1]) && isFinitePoint(t[2])) {
            if (kept != t)
                std::copy(t, t + 3, kept);
            kept += 3;
        }
    }
    const qsizetype dropped = (end - kept) / 3;
    if (dropped > 0) {
        warnings << nonFiniteTrianglesWarning(dropped);
        corners.resize(kept - corners.data());
    }

    MeshGeometry geometry;
    geometry.vertices = std::move(corners);
    const qsizetype count = geometry.vertices.size();
    allocateLarge(geometry.indices, count);
    std::iota(geometry.indices.begin(), geometry.indices.end(), 0);
    allocateLarge(geometry.colors, count);
    std::fill(geometry.colors.begin(), geometry.colors.end(), QVector3D(1, 1, 1));
    return geometry;
}

} // namespace

MeshReadResult readStl(const QString &fileName, ReadProgress *progress)
{
    FileStream file;
    if (!file.open(fileName, progress))
        return unopenedRead(file.errorString());
    MeshReadResult result;
    // The preamble and a record, or all a shorter file holds.
    file.require(binaryStlPreamble + binaryStlRecord);
    const std::string_view head(file.data(), size_t(file.available()));
    if (startsAsAsciiStl(head) ? !looksBinary(head, file) : beginsAsText(head))
        readTextOrBinary(file, result);
    else if (file.available() < binaryStlPreamble)
        result.error = QCoreApplication::translate(
                           "StlReader", "File too short (%1 bytes) for a binary STL, which has at "
                                        "least %2")
                           .arg(file.available())
                           .arg(binaryStlPreamble);
    else
        readBinary(file, result);
    if (progress && progress->cancelled())
        return cancelledRead();
    if (result.ok() && result.geometry.vertices.size() > std::numeric_limits<int>::max())
        result.error =
            QCoreApplication::translate("StlReader", "More triangles than a mesh can index: %1")
                .arg(result.geometry.vertices.size() / 3);
    if (result.ok())
        result.geometry = separateTriangles(std::move(result.geometry.vertices), result.warnings);
    return result;
}

#include "mesh/stl/stlreader.h"

#include "mesh/finitepoint.h"
#include "mesh/largearray.h"
#include "mesh/readprogress.h"
#include "mesh/stl/stlascii.h"
#include "mesh/stl/stlbinary.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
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

// Reads a file that begins with "solid" as text. One that fails as text before its first complete
// facet is read again as binary when its first binary triangle is no text.
void readTextOrBinary(FileStream &file, MeshReadResult &result)
{
    readAsciiStlCorners(file, result);
    constexpr qint64 firstTriangleEnd = binaryStlPreamble + binaryStlRecord;
    if (result.ok() || !result.geometry.vertices.isEmpty() || !file.rewind() ||
        !file.require(firstTriangleEnd) ||
        isText(std::string_view(file.data(), size_t(firstTriangleEnd))))
        return;
    const QString textError = result.error;
    result = MeshReadResult();
    const qint64 announced = qFromLittleEndian<qint32>(file.data() + 80);
    readBinaryStlCorners(file, result);
    // A binary file that holds what it announces is no surprise.
    if (result.geometry.vertices.size() < 3 * announced)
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
    file.require(binaryStlPreamble); // a shorter file leaves all it holds available
    const std::string_view head(file.data(), size_t(file.available()));
    if (startsAsAsciiStl(head) && !looksBinary(head, file))
        readTextOrBinary(file, result);
    else if (file.available() < binaryStlPreamble)
        result.error = QCoreApplication::translate(
                           "StlReader", "File too short (%1 bytes) for a binary STL, which has at "
                                        "least %2")
                           .arg(file.available())
                           .arg(binaryStlPreamble);
    else
        readBinaryStlCorners(file, result);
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

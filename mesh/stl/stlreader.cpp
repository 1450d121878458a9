#include "mesh/stl/stlreader.h"

#include "mesh/largearray.h"
#include "mesh/mesh.h"
#include "mesh/readprogress.h"
#include "mesh/stl/stlascii.h"
#include "mesh/stl/stlbinary.h"

#include <QtEndian>

#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

namespace {

// Many binary files begin with "solid" too. A binary file holds the records its count announces;
// a truncated one still shows zero bytes in its padded header or in a count below 2^24, which
// text never holds.
bool looksBinary(std::string_view head, qint64 fileSize)
{
    if (head.size() < size_t(binaryStlPreamble))
        return false;
    const qint32 count = qFromLittleEndian<qint32>(head.data() + 80);
    return (count >= 0 && binaryStlPreamble + binaryStlRecord * count <= fileSize) ||
           head.substr(0, size_t(binaryStlPreamble)).find('\0') != std::string_view::npos;
}

bool isFinite(const QVector3D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Makes every corner a vertex of its own, coloured white. A triangle with a coordinate that is
// no finite number is left out: it has no normal and would carry the centre off to infinity.
MeshGeometry separateTriangles(QList<QVector3D> &&corners, QStringList &warnings)
{
    QVector3D *kept = corners.data();
    const QVector3D *end = corners.constData() + corners.size();
    for (const QVector3D *t = corners.constData(); t != end; t += 3) {
        if (isFinite(t[0]) && isFinite(t[1]) && isFinite(t[2])) {
            if (kept != t)
                std::copy(t, t + 3, kept);
            kept += 3;
        }
    }
    const qsizetype dropped = (end - kept) / 3;
    if (dropped > 0) {
        warnings << QStringLiteral("%1 triangles with coordinates that are not finite numbers "
                                   "left out")
                        .arg(dropped);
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
    MeshReadResult result;
    FileStream file;
    if (!file.open(fileName, progress)) {
        result.error = QStringLiteral("cannot open the file: %1").arg(file.errorString());
        return result;
    }
    file.require(binaryStlPreamble); // a shorter file leaves all it holds available
    const std::string_view head(file.data(), size_t(file.available()));
    if (startsAsAsciiStl(head) && !looksBinary(head, file.fileSize()))
        readAsciiStlCorners(file, result);
    else if (file.fileSize() < binaryStlPreamble)
        result.error = QStringLiteral("file too short (%1 bytes) for a binary STL, which has at "
                                      "least %2")
                           .arg(file.fileSize())
                           .arg(binaryStlPreamble);
    else
        readBinaryStlCorners(file, result);
    if (progress && progress->cancelled())
        return cancelledRead();
    if (result.ok() && result.geometry.vertices.size() > std::numeric_limits<int>::max())
        result.error = QStringLiteral("%1 triangles are more than a mesh can index")
                           .arg(result.geometry.vertices.size() / 3);
    if (result.ok())
        result.geometry = separateTriangles(std::move(result.geometry.vertices), result.warnings);
    return result;
}

int Mesh::loadStl(const QString &fileName)
{
    return apply(readStl(fileName), fileName);
}

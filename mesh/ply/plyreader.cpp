// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyreader.h"

#include "mesh/filestream.h"
#include "mesh/finitetriangles.h"
#include "mesh/parallel.h"
#include "mesh/ply/plyheader.h"
#include "mesh/ply/plysource.h"
#include "mesh/ply/plysurfacereader.h"
#include "mesh/ply/plytrianglesink.h"
#include "mesh/ply/plyvertexreader.h"
#include "mesh/ply/plyvertexthread.h"
#include "mesh/readprogress.h"
#include "mesh/texcoordseams.h"

#include <QDir>
#include <QFileInfo>

#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Reads past an element nothing uses, still checking that the file holds all of it.
QString skipElement(FileStream &stream, PlyFormat format, const PlyElement &element)
{
    if (element.properties.isEmpty())
        return {};
    PlyPosition position;
    PlyFaultRecord fault;
    if (format != PlyFormat::Ascii && !element.hasLists()) {
        const qint64 recordSize = element.binaryRecordSize();
        const qint64 start = stream.position();
        // More records than any file holds: skipping reads to the end all the same.
        const qint64 most = std::numeric_limits<qint64>::max();
        if (stream.skip(element.count <= most / recordSize ? element.count * recordSize : most))
            return {};
        // Where the size was unknown, it is known now that the file has ended.
        position.record = (stream.fileSize() - start) / recordSize;
        fault.fail(PlyFault::EndOfFile);
        return describePlyFault(fault, element, position);
    }
    const int propertyCount = int(element.properties.size());
    const auto skipRecord = [&](auto &values) {
        for (position.property = 0; position.property < propertyCount; ++position.property) {
            if (!skipPlyProperty(values, element.properties[position.property]))
                return false;
        }
        return true;
    };
    const bool ok = withPlySource(stream, format, [&](auto &source) {
        for (position.record = 0; position.record < element.count; ++position.record) {
            if (!source.record(skipRecord)) {
                fault = source.fault;
                return false;
            }
        }
        return true;
    });
    return ok ? QString() : describePlyFault(fault, element, position);
}

// Reads the triangles of a face or strip element, or past any element but the vertices. The
// texture coordinates of the faces' corners go to `cornerTexCoords`, when given.
QString readOtherElement(FileStream &stream, PlyFormat format, const PlyElement &element,
                         PlyTriangleSink &sink, QList<QVector2D> *cornerTexCoords)
{
    if (element.name != "face" && element.name != "tristrips")
        return skipElement(stream, format, element);
    PlySurfaceReader surface(element, element.name == "face" ? PlySurfaceReader::Kind::Faces
                                                             : PlySurfaceReader::Kind::Strips);
    surface.setCornerTexCoords(cornerTexCoords);
    QString error = surface.check();
    if (error.isEmpty())
        error = surface.hasCorners() ? surface.read(stream, format, sink)
                                     : skipElement(stream, format, element);
    return error;
}

// Whether the file holds triangles: a file of vertices alone is a point cloud.
bool hasSurface(const PlyHeader &header)
{
    return std::any_of(
        header.elements.cbegin(), header.elements.cend(), [](const PlyElement &element) {
            return (element.name == "face" || element.name == "tristrips") && element.count > 0;
        });
}

// Where the faces hold texture coordinates per corner and nothing else holds triangles, they are
// read: as the only triangles, they line up with the index list.
bool facesHoldTexCoords(const PlyHeader &header)
{
    const PlyElement *faces = header.element("face");
    const PlyElement *strips = header.element("tristrips");
    return faces && (!strips || strips->count == 0) &&
           PlySurfaceReader(*faces, PlySurfaceReader::Kind::Faces).hasTexCoords();
}

// The texture that "comment TextureFile NAME" names, beside the file: empty when there is none.
// Texture coordinates mean something only with a texture, so a texture that is not found is a
// warning, and the coordinates are left unread.
QString textureFile(const QString &fileName, const PlyHeader &header, QStringList &warnings)
{
    for (const QByteArray &comment : header.comments) {
        if (!comment.startsWith("TextureFile "))
            continue;
        const QString name = QString::fromUtf8(comment.mid(int(sizeof "TextureFile")).trimmed());
        const QFileInfo texture(QFileInfo(fileName).dir(), name);
        if (texture.isFile())
            return texture.absoluteFilePath();
        warnings.append(QStringLiteral("Texture '%1' not found").arg(name));
        return {};
    }
    return {};
}

// The texture as the material of all triangles.
void addTexture(const QString &texture, MeshGeometry &geometry)
{
    MeshMaterial material;
    material.name = QFileInfo(texture).fileName();
    material.textureFile = texture;
    geometry.materials = {material};
    geometry.materialRanges = {{0, int(geometry.indices.size() / 3), 0}};
}

// Vertex elements before this much of the file are read on a second thread.
constexpr qint64 vertexThreadBytes = 4 << 20;

// Reads the body element by element, in the order of the header, into the result. With
// `vertexThread` a large vertex element is read on a second thread; nullopt when that turned out
// to be reading the rest of the file from the wrong place.
std::optional<QString> readBody(const QString &fileName, FileStream &stream,
                                const PlyHeader &header, bool vertexThread, MeshReadResult &result)
{
    MeshGeometry &geometry = result.geometry;
    const PlyElement *vertexElement = header.element("vertex");
    PlyVertexReader vertexReader;
    const bool pointCloud = !hasSurface(header);
    const QString texture = textureFile(fileName, header, result.warnings);
    if (vertexElement) {
        const QString error = vertexReader.prepare(*vertexElement, pointCloud, !texture.isEmpty());
        if (!error.isEmpty())
            return error;
    }
    // Faces may come before the vertices: their corners are checked against the header's count.
    const qint64 vertexCount = vertexElement ? vertexElement->count : 0;
    PlyTriangleSink sink(geometry.indices, vertexCount);
    QList<QVector3D> vertexTexCoords; // (u, v, 0)
    QList<QVector2D> cornerTexCoords;
    QList<QVector2D> *faceTexCoords =
        !texture.isEmpty() && !vertexReader.hasTexCoords() && facesHoldTexCoords(header)
            ? &cornerTexCoords
            : nullptr;
    PlyVertexThread vertices;
    FileStream rest;
    FileStream *current = &stream;
    bool verticesInThread = false;
    QString error;
    for (const PlyElement &element : header.elements) {
        if (&element == vertexElement) {
            verticesInThread = vertexThread && &element != &header.elements.last() &&
                               stream.seekable() && stream.sizeKnown() &&
                               stream.remaining() > vertexThreadBytes && usableCores() > 1 &&
                               vertices.start(fileName, stream, header.format, vertexReader,
                                              element, geometry, vertexTexCoords, rest);
            if (verticesInThread) {
                current = &rest;
                continue;
            }
            error = vertexReader.read(*current, header.format, geometry, vertexTexCoords);
        } else {
            error = readOtherElement(*current, header.format, element, sink, faceTexCoords);
        }
        if (!error.isEmpty())
            break;
    }
    if (verticesInThread) {
        // The vertices come first in the file, and so does their error.
        const QString vertexError = vertices.finish();
        if (!vertexError.isEmpty())
            return vertexError;
        if (!vertices.restWasInPlace())
            return std::nullopt;
    }
    if (!error.isEmpty())
        return error;
    sink.finish();
    if (vertexReader.hasTexCoords()) {
        geometry.texCoords.resize(vertexTexCoords.size());
        std::transform(vertexTexCoords.cbegin(), vertexTexCoords.cend(), geometry.texCoords.begin(),
                       [](const QVector3D &uv) { return uv.toVector2D(); });
    } else if (faceTexCoords) {
        splitAtTexCoordSeams(geometry, cornerTexCoords);
    }
    if (!pointCloud || geometry.normals.size() != geometry.vertices.size())
        geometry.normals = QList<QVector3D>();
    if (!geometry.texCoords.isEmpty()) {
        addTexture(texture, geometry);
        // Without colours of its own a textured mesh shows its texture as it is.
        if (vertexElement->propertyIndex("red") < 0)
            std::fill(geometry.colors.begin(), geometry.colors.end(), QVector3D(1, 1, 1));
    }
    if (sink.skippedFaces() > 0)
        result.warnings.append(QCoreApplication::translate(
                                   "PlyReader", "Faces skipped (fewer than three corners, or a "
                                                "corner outside the %1 vertices): %2")
                                   .arg(vertexCount)
                                   .arg(sink.skippedFaces()));
    if (const qsizetype skipped = dropNonFiniteTriangles(geometry))
        result.warnings.append(nonFiniteTrianglesWarning(skipped));
    return QString();
}

// Reads the file; nullopt as readBody() says.
std::optional<MeshReadResult> readPlyFile(const QString &fileName, bool vertexThread,
                                          ReadProgress *progress)
{
    FileStream stream;
    if (!stream.open(fileName, progress))
        return unopenedRead(stream.errorString());
    MeshReadResult result;
    PlyHeader header;
    result.error = readPlyHeader(stream, header);
    if (!result.ok())
        return result;
    const std::optional<QString> error = readBody(fileName, stream, header, vertexThread, result);
    if (!error)
        return std::nullopt;
    result.error = *error;
    return result;
}

} // namespace

MeshReadResult readPly(const QString &fileName, ReadProgress *progress)
{
    std::optional<MeshReadResult> result = readPlyFile(fileName, true, progress);
    // Without a result the vertex records were not one per line: read everything in turn.
    if (!result && !(progress && progress->cancelled()))
        result = readPlyFile(fileName, false, progress);
    if (progress && progress->cancelled())
        return cancelledRead();
    return std::move(*result);
}

#include "mesh/plyreader.h"

#include "mesh/filestream.h"
#include "mesh/mesh.h"
#include "mesh/plyheader.h"
#include "mesh/plysource.h"
#include "mesh/plysurfacereader.h"
#include "mesh/plytrianglesink.h"
#include "mesh/plyvertexreader.h"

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
        const qint64 whole = stream.remaining() / recordSize;
        if (element.count <= whole && stream.skip(element.count * recordSize))
            return {};
        position.record = whole;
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

// Reads the body element by element, in the order of the header, into the geometry.
QString readBody(FileStream &stream, const PlyHeader &header, MeshReadResult &result)
{
    MeshGeometry &geometry = result.geometry;
    const PlyElement *vertexElement = header.element("vertex");
    PlyVertexReader vertexReader;
    if (vertexElement) {
        const QString error = vertexReader.prepare(*vertexElement);
        if (!error.isEmpty())
            return error;
    }
    // Faces may come before the vertices: their corners are checked against the header's count.
    const qint64 vertexCount = vertexElement ? vertexElement->count : 0;
    PlyTriangleSink sink(geometry.indices, vertexCount);
    for (const PlyElement &element : header.elements) {
        QString error;
        if (&element == vertexElement) {
            error = vertexReader.read(stream, header.format, geometry);
        } else if (element.name == "face" || element.name == "tristrips") {
            const PlySurfaceReader surface(element, element.name == "face"
                                                        ? PlySurfaceReader::Kind::Faces
                                                        : PlySurfaceReader::Kind::Strips);
            error = surface.check();
            if (error.isEmpty())
                error = surface.hasCorners() ? surface.read(stream, header.format, sink)
                                             : skipElement(stream, header.format, element);
        } else {
            error = skipElement(stream, header.format, element);
        }
        if (!error.isEmpty())
            return error;
    }
    sink.finish();
    if (sink.skippedFaces() > 0)
        result.warnings.append(QStringLiteral("Faces skipped (fewer than three corners, or a "
                                              "corner outside the %1 vertices): %2")
                                   .arg(vertexCount)
                                   .arg(sink.skippedFaces()));
    return {};
}

} // namespace

MeshReadResult readPly(const QString &fileName)
{
    MeshReadResult result;
    FileStream stream;
    if (!stream.open(fileName)) {
        result.error = QStringLiteral("Cannot open the file: %1").arg(stream.errorString());
        return result;
    }
    PlyHeader header;
    result.error = readPlyHeader(stream, header);
    if (result.ok())
        result.error = readBody(stream, header, result);
    return result;
}

int loadPly(Mesh &mesh, const QString &fileName)
{
    return mesh.apply(readPly(fileName), fileName);
}

int loadPly(const QString &fileName)
{
    return loadPly(*theMesh, fileName);
}

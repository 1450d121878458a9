// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plysurfacereader.h"

#include "mesh/ply/plysource.h"
#include "mesh/ply/plytrianglesink.h"
#include "mesh/ply/plyvalues.h"

#include <QCoreApplication>
#include <cstdint>
#include <vector>

namespace {

// Reads a list of `count` corners into `corners`.
template <typename Source>
bool readCorners(Source &source, PlyScalar type, qint64 count, std::vector<qint64> &corners)
{
    corners.clear();
    for (qint64 i = 0; i < count; ++i) {
        qint64 corner = 0;
        if (!source.index(type, corner))
            return false;
        corners.push_back(corner);
    }
    return true;
}

// The texture coordinates of a face's fan (0, i, i + 1), as the sink fans its corners.
void appendFanTexCoords(const std::vector<double> &values, size_t corners, QList<QVector2D> &out)
{
    const bool whole = values.size() == 2 * corners;
    const auto corner = [&](size_t i) {
        return whole ? QVector2D(float(values[2 * i]), float(values[2 * i + 1])) : QVector2D();
    };
    for (size_t i = 1; i + 1 < corners; ++i)
        out << corner(0) << corner(i) << corner(i + 1);
}

using FaceLoop = bool (*)(FileStream &stream, qint64 records, PlyTriangleSink &sink,
                          PlyPosition &position, PlyFaultRecord &fault);

// Reads faces whose records hold nothing but the corner list, triangles first.
template <typename Count, typename Index, bool BigEndian>
bool readFaceRecords(FileStream &stream, qint64 records, PlyTriangleSink &sink,
                     PlyPosition &position, PlyFaultRecord &fault)
{
    constexpr qsizetype countSize = sizeof(Count);
    constexpr qsizetype entrySize = sizeof(Index);
    constexpr qsizetype triangleSize = countSize + 3 * entrySize;
    PlyBinarySource<BigEndian> source(stream);
    std::vector<qint64> corners;
    for (position.record = 0; position.record < records; ++position.record) {
        if (stream.available() < triangleSize)
            stream.require(triangleSize); // near the end a shorter record may still be whole
        if (stream.available() < countSize)
            return fault.fail(PlyFault::EndOfFile);
        const char *record = stream.data();
        const Count count = loadPlyValue<Count, BigEndian>(record);
        if (count == 3 && stream.available() >= triangleSize) {
            sink.triangle(loadPlyValue<Index, BigEndian>(record + countSize),
                          loadPlyValue<Index, BigEndian>(record + countSize + entrySize),
                          loadPlyValue<Index, BigEndian>(record + countSize + 2 * entrySize));
            stream.consume(triangleSize);
            continue;
        }
        stream.consume(countSize);
        if (!fault.checkListCount(qint64(count), entrySize, 0, stream))
            return false;
        if (!readCorners(source, plyScalarOf<Index>(), qint64(count), corners))
            return fault.fail(PlyFault::EndOfFile);
        sink.polygon(corners.data(), qsizetype(corners.size()));
    }
    return true;
}

template <typename Index, bool BigEndian> FaceLoop faceLoop(PlyScalar countType)
{
    switch (countType) {
    case PlyScalar::UInt8:
        return &readFaceRecords<std::uint8_t, Index, BigEndian>;
    case PlyScalar::Int32:
        return &readFaceRecords<std::int32_t, Index, BigEndian>;
    case PlyScalar::UInt32:
        return &readFaceRecords<std::uint32_t, Index, BigEndian>;
    default:
        return nullptr;
    }
}

// The tight loop for the common binary layouts of faces, or null.
template <bool BigEndian> FaceLoop faceLoop(const PlyProperty &list)
{
    switch (list.type) {
    case PlyScalar::Int32:
        return faceLoop<std::int32_t, BigEndian>(list.countType);
    case PlyScalar::UInt32:
        return faceLoop<std::uint32_t, BigEndian>(list.countType);
    default:
        return nullptr;
    }
}

} // namespace

PlySurfaceReader::PlySurfaceReader(const PlyElement &surface, Kind surfaceKind)
    : element(surface)
    , kind(surfaceKind)
{
    cornerList = surface.propertyIndex("vertex_indices");
    if (cornerList < 0)
        cornerList = surface.propertyIndex("vertex_index");
    const int texCoords = surface.propertyIndex("texcoord");
    if (surfaceKind == Kind::Faces && texCoords >= 0 && surface.properties[texCoords].isList)
        texCoordList = texCoords;
}

QString PlySurfaceReader::check() const
{
    if (hasCorners() && !element.properties[cornerList].isList)
        return QCoreApplication::translate("PlyReader",
                                           "Property '%1' of element '%2' is not a list")
            .arg(QString::fromUtf8(element.properties[cornerList].name),
                 QString::fromUtf8(element.name));
    return {};
}

QString PlySurfaceReader::read(FileStream &stream, PlyFormat format, PlyTriangleSink &sink) const
{
    PlyPosition position;
    PlyFaultRecord fault;
    bool ok;
    const PlyProperty &list = element.properties[cornerList];
    FaceLoop loop = nullptr;
    if (kind == Kind::Faces) {
        // Room for as many triangles as the rest of the file can hold; where its size is unknown
        // the room grows as triangles come.
        const qint64 fewestEntryBytes = format == PlyFormat::Ascii ? 2 : plyScalarSize(list.type);
        const qint64 fewestTriangleBytes = element.minimumRecordSize(format) + 3 * fewestEntryBytes;
        if (stream.sizeKnown())
            sink.reserve(std::min(element.count, (stream.remaining() + 1) / fewestTriangleBytes));
        if (element.properties.size() == 1 && format == PlyFormat::BinaryLittleEndian)
            loop = faceLoop<false>(list);
        else if (element.properties.size() == 1 && format == PlyFormat::BinaryBigEndian)
            loop = faceLoop<true>(list);
    }
    if (loop) {
        ok = loop(stream, element.count, sink, position, fault);
    } else {
        ok = withPlySource(stream, format, [&](auto &source) {
            const bool done = readRecords(source, sink, position);
            fault = source.fault;
            return done;
        });
    }
    return ok ? QString() : describePlyFault(fault, element, position);
}

template <typename Source>
bool PlySurfaceReader::readRecords(Source &source, PlyTriangleSink &sink,
                                   PlyPosition &position) const
{
    const PlyProperty *properties = element.properties.constData();
    const int propertyCount = int(element.properties.size());
    std::vector<qint64> corners;
    std::vector<double> texCoords;
    // Reads a record's properties; the corners go to `corners`, or to the sink as a strip.
    const auto readRecord = [&](auto &values) {
        texCoords.clear();
        for (position.property = 0; position.property < propertyCount; ++position.property) {
            const PlyProperty &property = properties[position.property];
            if (position.property == texCoordList && cornerTexCoords) {
                qint64 count = 0;
                if (!values.listCount(property, count))
                    return false;
                for (qint64 i = 0; i < count; ++i) {
                    double value = 0;
                    if (!values.scalar(property.type, value))
                        return false;
                    texCoords.push_back(value);
                }
                continue;
            }
            if (position.property != cornerList) {
                if (!skipPlyProperty(values, property))
                    return false;
                continue;
            }
            qint64 count = 0;
            if (!values.listCount(property, count))
                return false;
            if (kind == Kind::Faces) {
                if (!readCorners(values, property.type, count, corners))
                    return false;
                continue;
            }
            sink.beginStrip();
            for (qint64 i = 0; i < count; ++i) {
                qint64 corner = 0;
                if (!values.index(property.type, corner))
                    return false;
                sink.stripCorner(corner);
            }
        }
        return true;
    };
    for (position.record = 0; position.record < element.count; ++position.record) {
        // A strip goes to the sink while it is read, so it must not be read twice.
        if (kind == Kind::Strips) {
            if (!readRecord(source))
                return false;
            continue;
        }
        if (!source.record(readRecord))
            return false;
        const qsizetype before = cornerTexCoords ? sink.triangleCount() : 0;
        sink.polygon(corners.data(), qsizetype(corners.size()));
        if (cornerTexCoords && sink.triangleCount() > before)
            appendFanTexCoords(texCoords, corners.size(), *cornerTexCoords);
    }
    return true;
}

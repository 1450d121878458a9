// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyvertexreader.h"

#include "mesh/largearray.h"
#include "mesh/ply/plysource.h"
#include "mesh/ply/plyvalues.h"

#include <QCoreApplication>
#include <QVector3D>

#include <climits>
#include <cstring>

static_assert(sizeof(QVector3D) == 3 * sizeof(float), "records are copied into QVector3D");

namespace {

constexpr const char *targetNames[] = {"x", "y", "z", "red", "green", "blue"};
constexpr int firstColour = 3;
// Components past the colour: texture coordinates, then normals; component / 3 is the list
// (positions, colours, texture coordinates, normals), component % 3 the coordinate in it.
constexpr int firstTexCoord = 6;
constexpr int firstNormal = 9;
constexpr int listCount = 4;
// The names of texture coordinates, as writers give them.
constexpr const char *texCoordNames[][2] = {{"s", "t"}, {"u", "v"}, {"texture_u", "texture_v"}};
constexpr const char *normalNames[] = {"nx", "ny", "nz"};

bool isColour(int component)
{
    return component >= firstColour && component < firstTexCoord;
}

using ColumnExtractor = void (*)(const char *records, qsizetype stride, qsizetype count,
                                 QVector3D *out, int component);

// Copies one property of `count` records into one component of `out`.
template <typename T, bool BigEndian, bool Colour>
void extractColumn(const char *records, qsizetype stride, qsizetype count, QVector3D *out,
                   int component)
{
    for (qsizetype i = 0; i < count; ++i, records += stride) {
        const T value = loadPlyValue<T, BigEndian>(records);
        out[i][component] = Colour ? plyColourFraction(value) : float(double(value));
    }
}

template <bool BigEndian> ColumnExtractor columnExtractor(PlyScalar type, bool colour)
{
    return visitPlyScalar(type, [colour](auto sample) -> ColumnExtractor {
        using T = decltype(sample);
        return colour ? &extractColumn<T, BigEndian, true> : &extractColumn<T, BigEndian, false>;
    });
}

} // namespace

QString PlyVertexReader::prepare(const PlyElement &vertexElement, bool withNormals,
                                 bool withTexCoords)
{
    element = &vertexElement;
    targets = QList<Target>(vertexElement.properties.size());
    const auto scalar = [&vertexElement](const char *name) {
        const int index = vertexElement.propertyIndex(name);
        return index >= 0 && !vertexElement.properties[index].isList ? index : -1;
    };
    texCoords = false;
    for (const auto &names : texCoordNames) {
        const int u = scalar(names[0]), v = scalar(names[1]);
        if (withTexCoords && u >= 0 && v >= 0 && !texCoords) {
            targets[u].component = firstTexCoord;
            targets[v].component = firstTexCoord + 1;
            texCoords = true;
        }
    }
    normals = withNormals && scalar(normalNames[0]) >= 0 && scalar(normalNames[1]) >= 0 &&
              scalar(normalNames[2]) >= 0;
    for (int axis = 0; normals && axis < 3; ++axis)
        targets[scalar(normalNames[axis])].component = firstNormal + axis;
    for (int component = 0; component < 6; ++component) {
        const char *name = targetNames[component];
        const int index = vertexElement.propertyIndex(name);
        if (index < 0) {
            if (component < firstColour)
                return QCoreApplication::translate("PlyReader",
                                                   "Element 'vertex' has no property '%1'")
                    .arg(name);
            continue;
        }
        const PlyProperty &property = vertexElement.properties[index];
        if (property.isList)
            return QCoreApplication::translate("PlyReader",
                                               "Property '%1' of element 'vertex' is a list")
                .arg(name);
        targets[index].component = component;
        targets[index].byteColour = component >= firstColour && property.type == PlyScalar::UInt8;
        if (component >= firstColour && isPlyInteger(property.type)) {
            targets[index].divisor = visitPlyScalar(property.type, [](auto sample) {
                return double(std::numeric_limits<decltype(sample)>::max());
            });
        }
    }
    if (vertexElement.count > INT_MAX)
        return QCoreApplication::translate(
                   "PlyReader", "Element 'vertex' has %1 vertices, more than can be shown")
            .arg(vertexElement.count);
    return {};
}

QString PlyVertexReader::read(FileStream &stream, PlyFormat format, MeshGeometry &geometry,
                              QList<QVector3D> &texCoordLists) const
{
    QList<QVector3D> *lists[listCount] = {&geometry.vertices, &geometry.colors, &texCoordLists,
                                          &geometry.normals};
    PlyPosition position;
    PlyFaultRecord fault;
    bool ok = true;
    for (qint64 done = 0; ok && done < element->count; done = position.record) {
        const qint64 room = recordRoom(stream, format, done);
        growLarge(geometry.vertices, room);
        growLarge(geometry.colors, room);
        if (texCoords)
            growLarge(texCoordLists, room);
        if (normals)
            growLarge(geometry.normals, room);
        if (format != PlyFormat::Ascii && !element->hasLists()) {
            ok = format == PlyFormat::BinaryBigEndian
                     ? readFixedRecords<true>(stream, room, lists, position)
                     : readFixedRecords<false>(stream, room, lists, position);
            if (!ok)
                fault.fail(PlyFault::EndOfFile);
        } else {
            ok = withPlySource(stream, format, [&](auto &source) {
                const bool read = readRecords(source, room, lists, position);
                fault = source.fault;
                return read;
            });
        }
    }
    return ok ? QString() : describePlyFault(fault, *element, position);
}

qint64 PlyVertexReader::recordRoom(const FileStream &stream, PlyFormat format, qint64 done) const
{
    // A header may claim more than the file holds: room for no more than it can hold, and for
    // one record more, whose reading tells what is wrong where the file ends. Where the size is
    // unknown the room doubles as records come.
    if (stream.sizeKnown())
        return std::min(
            element->count,
            done + std::max<qint64>(1, plyRecordsThatFit(*element, format, stream.remaining())));
    return doubledRoom(done, element->count);
}

template <typename Source>
bool PlyVertexReader::readRecords(Source &source, qint64 records, QList<QVector3D> **lists,
                                  PlyPosition &position) const
{
    QVector3D *outputs[listCount];
    for (int list = 0; list < listCount; ++list)
        outputs[list] = lists[list]->data();
    QVector3D *vertices = outputs[0];
    QVector3D *colours = outputs[1];
    const PlyProperty *properties = element->properties.constData();
    const Target *propertyTargets = targets.constData();
    const int propertyCount = int(element->properties.size());
    const auto readVertex = [&](auto &values) {
        QVector3D &vertex = vertices[position.record];
        QVector3D &colour = colours[position.record];
        for (position.property = 0; position.property < propertyCount; ++position.property) {
            const PlyProperty &property = properties[position.property];
            const Target &target = propertyTargets[position.property];
            if (target.component < 0) {
                if (!skipPlyProperty(values, property))
                    return false;
                continue;
            }
            double value = 0;
            if (!values.scalar(property.type, value))
                return false;
            if (target.component < firstColour)
                vertex[target.component] = float(value);
            else if (target.component >= firstTexCoord)
                outputs[target.component / 3][position.record][target.component % 3] = float(value);
            else if (target.byteColour)
                colour[target.component - firstColour] = plyByteFractions[int(value)];
            else
                colour[target.component - firstColour] = float(value / target.divisor);
        }
        return true;
    };
    for (; position.record < records; ++position.record) {
        if (!source.record(readVertex))
            return false;
    }
    return true;
}

template <bool BigEndian>
bool PlyVertexReader::readFixedRecords(FileStream &stream, qint64 records, QList<QVector3D> **lists,
                                       PlyPosition &position) const
{
    struct Column
    {
        qsizetype offset;
        ColumnExtractor extract;
        int component;
    };
    QList<Column> columns;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < element->properties.size(); ++i) {
        const PlyScalar type = element->properties[i].type;
        const int component = targets[i].component;
        if (component >= 0)
            columns.append(
                {offset, columnExtractor<BigEndian>(type, isColour(component)), component});
        offset += plyScalarSize(type);
    }
    const qsizetype stride = offset;

    // The usual layout starts with x, y and z as floats in the machine's byte order: those
    // records begin with a QVector3D as it lies in memory.
    const auto isFloat = [this](int i, int component) {
        return targets[i].component == component &&
               element->properties[i].type == PlyScalar::Float32;
    };
    const bool copyPositions = BigEndian == (Q_BYTE_ORDER == Q_BIG_ENDIAN) && isFloat(0, 0) &&
                               isFloat(1, 1) && isFloat(2, 2);
    if (copyPositions)
        columns.remove(0, 3);

    QVector3D *outputs[listCount];
    for (int list = 0; list < listCount; ++list)
        outputs[list] = lists[list]->data();
    QVector3D *vertices = outputs[0];
    for (qint64 done = position.record; done < records;) {
        const qint64 inWindow = std::min<qint64>(records - done, stream.available() / stride);
        if (inWindow == 0) {
            if (!stream.require(stride)) {
                position.record = done;
                return false;
            }
            continue;
        }
        const char *window = stream.data();
        if (copyPositions && stride == qsizetype(sizeof(QVector3D))) {
            std::memcpy(vertices + done, window, size_t(inWindow) * sizeof(QVector3D));
        } else if (copyPositions) {
            for (qint64 i = 0; i < inWindow; ++i)
                std::memcpy(vertices + done + i, window + i * stride, sizeof(QVector3D));
        }
        for (const Column &column : std::as_const(columns)) {
            column.extract(window + column.offset, stride, qsizetype(inWindow),
                           outputs[column.component / 3] + done, column.component % 3);
        }
        stream.consume(qsizetype(inWindow * stride));
        done += inWindow;
    }
    position.record = records;
    return true;
}

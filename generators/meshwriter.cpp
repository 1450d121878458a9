// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/meshwriter.h"

#include "generators/bufferedfile.h"
#include "generators/texturedwriters.h"

#include <QFile>
#include <QtEndian>

#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace {

template <QSysInfo::Endian order> char *putFloat(char *out, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = order == QSysInfo::BigEndian ? qToBigEndian(bits) : qToLittleEndian(bits);
    std::memcpy(out, &bits, sizeof bits);
    return out + sizeof bits;
}

template <QSysInfo::Endian order> char *putInt(char *out, qint32 value)
{
    value = order == QSysInfo::BigEndian ? qToBigEndian(value) : qToLittleEndian(value);
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

quint8 colorByte(float component)
{
    return quint8(qBound(0.0f, component, 1.0f) * 255.0f + 0.5f);
}

bool hasColors(const MeshGeometry &geometry)
{
    return !geometry.colors.isEmpty();
}

bool hasNormals(const MeshGeometry &geometry)
{
    return !geometry.normals.isEmpty();
}

bool hasTexCoords(const MeshGeometry &geometry)
{
    return !geometry.texCoords.isEmpty();
}

QByteArray plyHeader(const MeshGeometry &geometry, const char *format, const QString &texture)
{
    QByteArray header = "ply\nformat ";
    header += format;
    header += " 1.0\ncomment written by orvanex-generate\n";
    if (!texture.isEmpty())
        header += "comment TextureFile " + texture.toUtf8() + '\n';
    header += "element vertex ";
    header += QByteArray::number(geometry.vertices.size());
    header += "\nproperty float x\nproperty float y\nproperty float z\n";
    if (hasColors(geometry))
        header += "property uchar red\nproperty uchar green\nproperty uchar blue\n";
    if (hasTexCoords(geometry))
        header += "property float s\nproperty float t\n";
    if (hasNormals(geometry))
        header += "property float nx\nproperty float ny\nproperty float nz\n";
    header += "element face ";
    header += QByteArray::number(geometry.indices.size() / 3);
    header += "\nproperty list uchar int vertex_indices\nend_header\n";
    return header;
}

template <QSysInfo::Endian order>
void writePlyBinary(const MeshGeometry &geometry, BufferedFile &out, const QString &texture)
{
    out.append(plyHeader(
        geometry, order == QSysInfo::BigEndian ? "binary_big_endian" : "binary_little_endian",
        texture));
    const bool colors = hasColors(geometry);
    for (qsizetype v = 0; v < geometry.vertices.size(); ++v) {
        char *p = out.reserve(35);
        const QVector3D &position = geometry.vertices[v];
        p = putFloat<order>(p, position.x());
        p = putFloat<order>(p, position.y());
        p = putFloat<order>(p, position.z());
        if (colors) {
            const QVector3D &color = geometry.colors[v];
            *p++ = char(colorByte(color.x()));
            *p++ = char(colorByte(color.y()));
            *p++ = char(colorByte(color.z()));
        }
        if (hasTexCoords(geometry)) {
            p = putFloat<order>(p, geometry.texCoords[v].x());
            p = putFloat<order>(p, geometry.texCoords[v].y());
        }
        if (hasNormals(geometry)) {
            for (int axis = 0; axis < 3; ++axis)
                p = putFloat<order>(p, geometry.normals[v][axis]);
        }
        out.commit(p);
    }
    for (qsizetype i = 0; i < geometry.indices.size(); i += 3) {
        char *p = out.reserve(13);
        *p++ = 3;
        for (int corner = 0; corner < 3; ++corner)
            p = putInt<order>(p, geometry.indices[i + corner]);
        out.commit(p);
    }
}

void writePlyAscii(const MeshGeometry &geometry, BufferedFile &out, const QString &texture)
{
    out.append(plyHeader(geometry, "ascii", texture));
    const bool colors = hasColors(geometry);
    for (qsizetype v = 0; v < geometry.vertices.size(); ++v) {
        char *p = out.reserve(128);
        const QVector3D &position = geometry.vertices[v];
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0)
                *p++ = ' ';
            p = putNumber(p, position[axis]);
        }
        if (colors) {
            const QVector3D &color = geometry.colors[v];
            for (int channel = 0; channel < 3; ++channel) {
                *p++ = ' ';
                p = putNumber(p, int(colorByte(color[channel])));
            }
        }
        if (hasTexCoords(geometry)) {
            for (int axis = 0; axis < 2; ++axis) {
                *p++ = ' ';
                p = putNumber(p, geometry.texCoords[v][axis]);
            }
        }
        if (hasNormals(geometry)) {
            for (int axis = 0; axis < 3; ++axis) {
                *p++ = ' ';
                p = putNumber(p, geometry.normals[v][axis]);
            }
        }
        *p++ = '\n';
        out.commit(p);
    }
    for (qsizetype i = 0; i < geometry.indices.size(); i += 3) {
        char *p = out.reserve(64);
        *p++ = '3';
        for (int corner = 0; corner < 3; ++corner) {
            *p++ = ' ';
            p = putNumber(p, geometry.indices[i + corner]);
        }
        *p++ = '\n';
        out.commit(p);
    }
}

void writeStl(const MeshGeometry &geometry, BufferedFile &out)
{
    // Any header but one that starts with "solid", which marks the text form.
    QByteArray header = "binary STL written by orvanex-generate";
    header.append(80 - header.size(), ' ');
    out.append(header);
    constexpr auto little = QSysInfo::LittleEndian;
    const quint32 count = qToLittleEndian(quint32(geometry.indices.size() / 3));
    out.append(reinterpret_cast<const char *>(&count), sizeof count);
    for (qsizetype i = 0; i < geometry.indices.size(); i += 3) {
        const QVector3D &a = geometry.vertices[geometry.indices[i]];
        const QVector3D &b = geometry.vertices[geometry.indices[i + 1]];
        const QVector3D &c = geometry.vertices[geometry.indices[i + 2]];
        const QVector3D normal = QVector3D::normal(a, b, c);
        char *p = out.reserve(50);
        for (const QVector3D *point : {&normal, &a, &b, &c}) {
            p = putFloat<little>(p, point->x());
            p = putFloat<little>(p, point->y());
            p = putFloat<little>(p, point->z());
        }
        *p++ = 0; // attribute byte count
        *p++ = 0;
        out.commit(p);
    }
}

QString geometryProblem(const MeshGeometry &geometry, MeshFileFormat format)
{
    if (geometry.indices.size() % 3 != 0)
        return QStringLiteral("the index count is not a multiple of three");
    if (!geometry.colors.isEmpty() && geometry.colors.size() != geometry.vertices.size())
        return QStringLiteral("the colour count differs from the vertex count");
    if (hasTexCoords(geometry) && geometry.texCoords.size() != geometry.vertices.size())
        return QStringLiteral("the texture coordinate count differs from the vertex count");
    if (hasNormals(geometry) && geometry.normals.size() != geometry.vertices.size())
        return QStringLiteral("the normal count differs from the vertex count");
    if (geometry.vertices.size() > std::numeric_limits<qint32>::max())
        return QStringLiteral("too many vertices for 32-bit indices");
    if (format == MeshFileFormat::StlBinary &&
        geometry.indices.size() / 3 > qsizetype(std::numeric_limits<quint32>::max()))
        return QStringLiteral("too many triangles for STL");
    const qsizetype vertexCount = geometry.vertices.size();
    for (const int index : geometry.indices)
        if (index < 0 || index >= vertexCount)
            return QStringLiteral("vertex index %1 out of range").arg(index);
    return {};
}

} // namespace

std::optional<MeshFileFormat> meshFileFormatNamed(QStringView name)
{
    if (name == u"ply-le")
        return MeshFileFormat::PlyBinaryLittleEndian;
    if (name == u"ply-be")
        return MeshFileFormat::PlyBinaryBigEndian;
    if (name == u"ply-ascii")
        return MeshFileFormat::PlyAscii;
    if (name == u"stl")
        return MeshFileFormat::StlBinary;
    if (name == u"obj")
        return MeshFileFormat::Obj;
    if (name == u"glb")
        return MeshFileFormat::Glb;
    return std::nullopt;
}

QString writeMeshFile(const MeshGeometry &geometry, const QString &fileName, MeshFileFormat format)
{
    const QString problem = geometryProblem(geometry, format);
    if (!problem.isEmpty())
        return problem;
    QString texture;
    if (format != MeshFileFormat::StlBinary && format != MeshFileFormat::Glb) {
        const QString error = writeTextureBeside(geometry, fileName, texture);
        if (!error.isEmpty())
            return error;
    }
    BufferedFile out(fileName);
    if (!out.open())
        return out.errorString();
    switch (format) {
    case MeshFileFormat::PlyBinaryLittleEndian:
        writePlyBinary<QSysInfo::LittleEndian>(geometry, out, texture);
        break;
    case MeshFileFormat::PlyBinaryBigEndian:
        writePlyBinary<QSysInfo::BigEndian>(geometry, out, texture);
        break;
    case MeshFileFormat::PlyAscii:
        writePlyAscii(geometry, out, texture);
        break;
    case MeshFileFormat::StlBinary:
        writeStl(geometry, out);
        break;
    case MeshFileFormat::Obj: {
        const QString error = writeObj(geometry, fileName, texture, out);
        if (!error.isEmpty())
            return error;
        break;
    }
    case MeshFileFormat::Glb:
        writeGlb(geometry, out);
        break;
    }
    if (!out.finish())
        return out.errorString();
    return {};
}

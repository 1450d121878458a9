// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/texturedwriters.h"

#include "generators/bufferedfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Photogrammetry programs store their textures as JPEG, most of them at about this quality.
constexpr int textureQuality = 90;

QImage textureOf(const MeshGeometry &geometry)
{
    return geometry.materials.isEmpty() ? QImage() : geometry.materials.first().texture;
}

QString besideWithSuffix(const QString &meshFile, const char *suffix)
{
    const QFileInfo info(meshFile);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(suffix));
}

// glTF keeps colours in linear light; meshes keep them as shown.
float linear(float shown)
{
    return shown <= 0.04045f ? shown / 12.92f : std::pow((shown + 0.055f) / 1.055f, 2.4f);
}

void appendFloats(QByteArray &bytes, const float *values, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        quint32 bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        bits = qToLittleEndian(bits);
        bytes.append(reinterpret_cast<const char *>(&bits), sizeof bits);
    }
}

void pad(QByteArray &bytes, char with)
{
    while (bytes.size() % 4 != 0)
        bytes.append(with);
}

} // namespace

QString writeTextureBeside(const MeshGeometry &geometry, const QString &meshFile,
                           QString &textureName)
{
    textureName.clear();
    const QImage texture = textureOf(geometry);
    if (texture.isNull() || geometry.texCoords.isEmpty())
        return {};
    const QString path = besideWithSuffix(meshFile, ".jpg");
    if (!texture.save(path, "JPEG", textureQuality))
        return QStringLiteral("cannot write the texture %1").arg(path);
    textureName = QFileInfo(path).fileName();
    return {};
}

QString writeObj(const MeshGeometry &geometry, const QString &fileName, const QString &texture,
                 BufferedFile &out)
{
    const bool texCoords = !geometry.texCoords.isEmpty();
    // The colours go with the vertices only where no texture shows them.
    const bool colours = !geometry.colors.isEmpty() && texture.isEmpty();
    out.append(QByteArray("# written by orvanex-generate\n"));
    if (!texture.isEmpty()) {
        const QString library = besideWithSuffix(fileName, ".mtl");
        QFile mtl(library);
        const QByteArray text = "newmtl texture\nKd 1 1 1\nmap_Kd " + texture.toUtf8() + '\n';
        if (!mtl.open(QIODevice::WriteOnly | QIODevice::Truncate) || mtl.write(text) != text.size())
            return QStringLiteral("cannot write %1: %2").arg(library, mtl.errorString());
        out.append("mtllib " + QFileInfo(library).fileName().toUtf8() + "\nusemtl texture\n");
    }
    for (qsizetype v = 0; v < geometry.vertices.size(); ++v) {
        char *p = out.reserve(160);
        *p++ = 'v';
        for (int axis = 0; axis < 3; ++axis) {
            *p++ = ' ';
            p = putNumber(p, geometry.vertices[v][axis]);
        }
        for (int channel = 0; colours && channel < 3; ++channel) {
            *p++ = ' ';
            p = putNumber(p, geometry.colors[v][channel]);
        }
        *p++ = '\n';
        out.commit(p);
    }
    for (qsizetype v = 0; texCoords && v < geometry.texCoords.size(); ++v) {
        char *p = out.reserve(80);
        *p++ = 'v';
        *p++ = 't';
        for (int axis = 0; axis < 2; ++axis) {
            *p++ = ' ';
            p = putNumber(p, geometry.texCoords[v][axis]);
        }
        *p++ = '\n';
        out.commit(p);
    }
    for (qsizetype i = 0; i < geometry.indices.size(); i += 3) {
        char *p = out.reserve(96);
        *p++ = 'f';
        for (int corner = 0; corner < 3; ++corner) {
            const int number = geometry.indices[i + corner] + 1;
            *p++ = ' ';
            p = putNumber(p, number);
            if (texCoords) {
                *p++ = '/';
                p = putNumber(p, number);
            }
        }
        *p++ = '\n';
        out.commit(p);
    }
    return {};
}

void writeGlb(const MeshGeometry &geometry, BufferedFile &out)
{
    QByteArray binary;
    QJsonArray views, accessors;
    const auto addView = [&](const QByteArray &bytes) {
        views.append(QJsonObject{{"buffer", 0},
                                 {"byteOffset", qint64(binary.size())},
                                 {"byteLength", qint64(bytes.size())}});
        binary += bytes;
        pad(binary, '\0');
        return int(views.size() - 1);
    };
    const auto addAccessor = [&](QJsonObject accessor) {
        accessors.append(accessor);
        return int(accessors.size() - 1);
    };

    const qsizetype vertexCount = geometry.vertices.size();
    QByteArray positions;
    QVector3D low, high;
    for (qsizetype v = 0; v < vertexCount; ++v) {
        const QVector3D &p = geometry.vertices[v];
        low = v == 0 ? p
                     : QVector3D(qMin(low.x(), p.x()), qMin(low.y(), p.y()), qMin(low.z(), p.z()));
        high = v == 0
                   ? p
                   : QVector3D(qMax(high.x(), p.x()), qMax(high.y(), p.y()), qMax(high.z(), p.z()));
        const float xyz[3] = {p.x(), p.y(), p.z()};
        appendFloats(positions, xyz, 3);
    }
    QJsonObject attributes;
    attributes["POSITION"] = addAccessor({{"bufferView", addView(positions)},
                                          {"componentType", 5126},
                                          {"count", qint64(vertexCount)},
                                          {"type", "VEC3"},
                                          {"min", QJsonArray{low.x(), low.y(), low.z()}},
                                          {"max", QJsonArray{high.x(), high.y(), high.z()}}});
    const QImage texture = textureOf(geometry);
    const bool textured = !texture.isNull() && !geometry.texCoords.isEmpty();
    if (textured) {
        QByteArray texCoords;
        for (const QVector2D &uv : geometry.texCoords) {
            // glTF counts v from the top of the image.
            const float flipped[2] = {uv.x(), 1 - uv.y()};
            appendFloats(texCoords, flipped, 2);
        }
        attributes["TEXCOORD_0"] = addAccessor({{"bufferView", addView(texCoords)},
                                                {"componentType", 5126},
                                                {"count", qint64(vertexCount)},
                                                {"type", "VEC2"}});
    } else if (!geometry.colors.isEmpty()) {
        QByteArray colours;
        for (const QVector3D &c : geometry.colors) {
            const float values[3] = {linear(c.x()), linear(c.y()), linear(c.z())};
            appendFloats(colours, values, 3);
        }
        attributes["COLOR_0"] = addAccessor({{"bufferView", addView(colours)},
                                             {"componentType", 5126},
                                             {"count", qint64(vertexCount)},
                                             {"type", "VEC3"}});
    }
    QJsonObject primitive{{"attributes", attributes}, {"mode", geometry.indices.isEmpty() ? 0 : 4}};
    if (!geometry.indices.isEmpty()) {
        QByteArray indices(geometry.indices.size() * 4, Qt::Uninitialized);
        for (qsizetype i = 0; i < geometry.indices.size(); ++i)
            qToLittleEndian<quint32>(quint32(geometry.indices[i]), indices.data() + 4 * i);
        primitive["indices"] = addAccessor({{"bufferView", addView(indices)},
                                            {"componentType", 5125},
                                            {"count", qint64(geometry.indices.size())},
                                            {"type", "SCALAR"}});
    }
    QJsonObject json{{"asset", QJsonObject{{"version", "2.0"}, {"generator", "orvanex-generate"}}},
                     {"scene", 0},
                     {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
                     {"nodes", QJsonArray{QJsonObject{{"mesh", 0}}}}};
    if (textured) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        texture.save(&buffer, "JPEG", textureQuality);
        json["images"] =
            QJsonArray{QJsonObject{{"bufferView", addView(jpeg)}, {"mimeType", "image/jpeg"}}};
        json["textures"] = QJsonArray{QJsonObject{{"source", 0}}};
        json["materials"] =
            QJsonArray{QJsonObject{{"pbrMetallicRoughness",
                                    QJsonObject{{"baseColorTexture", QJsonObject{{"index", 0}}}}}}};
        primitive["material"] = 0;
    }
    json["meshes"] = QJsonArray{QJsonObject{{"primitives", QJsonArray{primitive}}}};
    json["accessors"] = accessors;
    json["bufferViews"] = views;
    json["buffers"] = QJsonArray{QJsonObject{{"byteLength", qint64(binary.size())}}};
    QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    pad(text, ' ');

    const auto word = [](quint32 value) {
        value = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
    };
    out.append(QByteArray("glTF") + word(2) +
               word(quint32(12 + 8 + text.size() + 8 + binary.size())));
    out.append(word(quint32(text.size())) + word(0x4E4F534A) + text);
    out.append(word(quint32(binary.size())) + word(0x004E4942));
    out.append(binary);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfgeometry.h"

#include "mesh/finitepoint.h"
#include "mesh/gltf/gltfdraco.h"
#include "mesh/largearray.h"
#include "mesh/materialranges.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <climits>
#include <cmath>

namespace {

enum Mode
{
    pointsMode = 0,
    linesMode = 1,
    lineLoopMode = 2,
    lineStripMode = 3,
    trianglesMode = 4,
    stripMode = 5,
    fanMode = 6
};

// Colours in glTF are linear; the program shows colours as they are stored in images.
float shownColour(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    return float(linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
}

QVector3D mapPoint(const GltfMatrix &m, const float *p)
{
    double out[3];
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    return QVector3D(float(out[0]), float(out[1]), float(out[2]));
}

// Normals turn with the inverse transpose of the linear part, which is its cofactor matrix up
// to a factor; they are made unit length after.
QVector3D mapNormal(const GltfMatrix &m, const float *n)
{
    const auto at = [&m](int row, int column) { return m[4 * column + row]; };
    double cofactor[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int r1 = (row + 1) % 3, r2 = (row + 2) % 3;
            const int c1 = (column + 1) % 3, c2 = (column + 2) % 3;
            cofactor[row][column] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    double out[3];
    for (int row = 0; row < 3; ++row)
        out[row] = cofactor[row][0] * n[0] + cofactor[row][1] * n[1] + cofactor[row][2] * n[2];
    const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (!(length > 0))
        return QVector3D();
    return QVector3D(float(out[0] / length), float(out[1] / length), float(out[2] / length));
}

double determinant3(const GltfMatrix &m)
{
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

} // namespace

GltfGeometryBuilder::GltfGeometryBuilder(const GltfDocument &document, GltfBuffers &data,
                                         const QString &directory)
    : gltf(document)
    , buffers(data)
    , accessors(document, data)
    , folder(directory)
{}

QString GltfGeometryBuilder::add(const GltfInstance &instance)
{
    const GltfMatrix &matrix = instance.matrix;
    const QList<GltfPrimitive> &primitives = gltf.meshes[instance.mesh].primitives;
    for (qsizetype p = 0; p < primitives.size(); ++p) {
        const QString error =
            addPrimitive(primitives[p],
                         QCoreApplication::translate("GltfReader", "Mesh %1, primitive %2")
                             .arg(instance.mesh)
                             .arg(p),
                         matrix);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

bool GltfGeometryBuilder::attribute(const GltfPrimitive &primitive, const QString &key,
                                    int components, qint64 vertexCount, float *out, QString &error)
{
    const auto decoded = draco.attributes.constFind(key);
    if (decoded != draco.attributes.cend()) {
        std::copy(decoded->cbegin(), decoded->cend(), out);
        return true;
    }
    const int accessor = primitive.attributes.value(key, -1);
    if (accessor < 0)
        return false;
    if (gltf.accessors[accessor].count != vertexCount) {
        error = QCoreApplication::translate(
                    "GltfReader", "Accessor %1 (%2) has %3 elements for the %4 vertices of its "
                                  "primitive")
                    .arg(accessor)
                    .arg(key)
                    .arg(gltf.accessors[accessor].count)
                    .arg(vertexCount);
        return true;
    }
    error = key.startsWith(QLatin1String("COLOR_")) ? accessors.colours(accessor, out)
                                                    : accessors.floats(accessor, components, out);
    return true;
}

int GltfGeometryBuilder::materialFor(int gltfMaterial)
{
    const auto found = materialIndex.constFind(gltfMaterial);
    if (found != materialIndex.cend())
        return found.value();
    MeshMaterial material;
    if (gltfMaterial >= 0) {
        const GltfMaterial &source = gltf.materials[gltfMaterial];
        material.name = source.name;
        const QList<double> &factor = source.baseColorFactor;
        material.baseColor =
            QVector3D(shownColour(factor[0]), shownColour(factor[1]), shownColour(factor[2]));
        const int image =
            source.baseColorTexture >= 0 ? gltf.textureImages[source.baseColorTexture] : -1;
        if (image >= 0) {
            const GltfImage &picture = gltf.images[image];
            QString error;
            if (picture.bufferView >= 0) {
                if (const std::optional<GltfBytes> bytes = buffers.view(picture.bufferView, error))
                    material.textureData = bytes->array();
            } else if (isDataUri(picture.uri)) {
                if (const std::optional<QByteArray> bytes =
                        gltfUriBytes(picture.uri, folder, nullptr, error))
                    material.textureData = *bytes;
            } else if (QFileInfo(gltfUriPath(picture.uri, folder)).isFile()) {
                material.textureFile =
                    QFileInfo(gltfUriPath(picture.uri, folder)).absoluteFilePath();
            } else {
                error =
                    QCoreApplication::translate("GltfReader", "'%1' not found").arg(picture.uri);
            }
            if (!error.isEmpty())
                warnings << QCoreApplication::translate(
                                "GltfReader", "The texture of material '%1' cannot be read: %2")
                                .arg(material.name, error);
        }
    }
    const int index = int(triangles.materials.size());
    triangles.materials << material;
    materialIndex.insert(gltfMaterial, index);
    return index;
}

QString GltfGeometryBuilder::addTriangles(const GltfPrimitive &primitive, const QString &name,
                                          qint64 vertexCount, int first, bool mirrored)
{
    MeshGeometry &target = triangles;
    const qsizetype start = target.indices.size();
    // The corners' vertex numbers in the primitive, unless they count up from 0; the triangles'
    // are read straight into the index list, where they are turned into the mesh's numbers.
    const bool indexed = primitive.draco || primitive.indices >= 0;
    const qint64 count = primitive.draco          ? qint64(draco.indices.size())
                         : primitive.indices >= 0 ? gltf.accessors[primitive.indices].count
                                                  : vertexCount;
    const bool listed = primitive.mode == trianglesMode;
    const qint64 triangleCount = listed ? count / 3 : qMax<qint64>(count - 2, 0);
    if (start / 3 + triangleCount > INT_MAX)
        return QCoreApplication::translate("GltfReader", "More triangles than a mesh can hold");
    std::vector<quint32> separate;
    quint32 *corners = nullptr;
    if (listed && indexed) {
        growLarge(target.indices, start + 3 * triangleCount + count % 3);
        corners = reinterpret_cast<quint32 *>(target.indices.data() + start);
    } else if (indexed) {
        separate.resize(size_t(count));
        corners = separate.data();
    }
    if (primitive.draco)
        std::copy(draco.indices.cbegin(), draco.indices.cend(), corners);
    else if (indexed) {
        const QString error = accessors.indices(primitive.indices, corners);
        if (!error.isEmpty())
            return error;
    }
    // One pass over the corners checks them and, in a list of triangles, renumbers them.
    int *renumbered = listed && indexed ? target.indices.data() + start : nullptr;
    for (qint64 i = 0; i < (indexed ? count : 0); ++i) {
        const quint32 number = corners[i];
        if (number >= vertexCount)
            return QCoreApplication::translate(
                       "GltfReader", "Accessor %1%2 holds the vertex number %3, but %4 has %5 "
                                     "vertices")
                .arg(primitive.indices)
                .arg(primitive.draco ? QCoreApplication::translate("GltfReader", " (Draco)")
                                     : QString())
                .arg(number)
                .arg(name)
                .arg(vertexCount);
        if (renumbered) // the same place as corners[i]
            renumbered[i] = first + int(number);
    }
    const auto corner = [&](qint64 i) { return first + int(indexed ? corners[i] : i); };
    if (renumbered) {
        target.indices.resize(start + 3 * triangleCount);
    } else {
        growLarge(target.indices, start + 3 * triangleCount);
        int *out = target.indices.data() + start;
        for (qint64 t = 0; t < triangleCount; ++t, out += 3) {
            if (listed) {
                out[0] = corner(3 * t), out[1] = corner(3 * t + 1), out[2] = corner(3 * t + 2);
            } else if (primitive.mode == stripMode) {
                // Every second triangle of a strip turns the other way round.
                out[0] = corner(t + t % 2), out[1] = corner(t + 1 - t % 2), out[2] = corner(t + 2);
            } else {
                out[0] = corner(t + 1), out[1] = corner(t + 2), out[2] = corner(0);
            }
        }
    }
    // A transform that mirrors turns the winding around.
    if (mirrored) {
        for (qsizetype i = start; i < target.indices.size(); i += 3)
            std::swap(target.indices[i + 1], target.indices[i + 2]);
    }
    target.materialRanges.append(
        {int(start / 3), int(triangleCount), materialFor(primitive.material)});
    return {};
}

QString GltfGeometryBuilder::addPrimitive(const GltfPrimitive &primitive, const QString &name,
                                          const GltfMatrix &matrix)
{
    const int mode = primitive.mode;
    if (mode == linesMode || mode == lineLoopMode || mode == lineStripMode) {
        ++lineCount;
        return {};
    }
    if (mode != pointsMode && mode != trianglesMode && mode != stripMode && mode != fanMode) {
        ++unknownModes;
        return {};
    }
    const bool isPoints = mode == pointsMode;
    const QString positionKey = QStringLiteral("POSITION");
    const int positionAccessor = primitive.attributes.value(positionKey, -1);
    if (positionAccessor < 0)
        return name + QCoreApplication::translate("GltfReader", " has no POSITION");
    const GltfMaterial *material =
        primitive.material >= 0 ? &gltf.materials[primitive.material] : nullptr;
    const bool textured = !isPoints && material && material->baseColorTexture >= 0;
    const QString texCoordKey =
        QStringLiteral("TEXCOORD_%1").arg(material ? material->texCoord : 0);
    QString error;
    draco = GltfDracoPrimitive();
    if (primitive.draco) {
        QMap<QString, int> wanted{{positionKey, 3}, {QStringLiteral("COLOR_0"), 3}};
        if (textured)
            wanted.insert(texCoordKey, 2);
        if (isPoints)
            wanted.insert(QStringLiteral("NORMAL"), 3);
        std::optional<GltfBytes> bytes;
        if (primitive.dracoData.bufferView >= 0)
            bytes = buffers.view(primitive.dracoData.bufferView, error);
        if (!bytes)
            return name + QStringLiteral(": ") + error;
        error = decodeGltfDraco(primitive.dracoData, *bytes, wanted, name, draco);
        if (!error.isEmpty())
            return error;
    }
    const qint64 vertexCount =
        primitive.draco ? draco.vertexCount : gltf.accessors[positionAccessor].count;
    MeshGeometry &target = isPoints ? points : triangles;
    const qsizetype first = target.vertices.size();
    if (vertexCount > INT_MAX - first)
        return QCoreApplication::translate("GltfReader", "More vertices than a mesh can hold");
    const qsizetype end = first + qsizetype(vertexCount);
    static_assert(sizeof(QVector3D) == 3 * sizeof(float), "vectors are read as floats");
    static_assert(sizeof(QVector2D) == 2 * sizeof(float), "vectors are read as floats");

    growLarge(target.vertices, end);
    QVector3D *positions = target.vertices.data() + first;
    attribute(primitive, positionKey, 3, vertexCount, reinterpret_cast<float *>(positions), error);
    for (qint64 v = 0; error.isEmpty() && v < vertexCount; ++v) {
        if (!isFinitePoint(positions[v]))
            error = QCoreApplication::translate(
                        "GltfReader", "Accessor %1 holds a position that is no finite number "
                                      "(element %2)")
                        .arg(positionAccessor)
                        .arg(v);
    }
    const bool identity = matrix == GltfMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (qint64 v = 0; !identity && v < vertexCount; ++v) {
        const float p[3] = {positions[v].x(), positions[v].y(), positions[v].z()};
        positions[v] = mapPoint(matrix, p);
    }

    growLarge(target.colors, end);
    QVector3D *colours = target.colors.data() + first;
    if (error.isEmpty() && attribute(primitive, QStringLiteral("COLOR_0"), 3, vertexCount,
                                     reinterpret_cast<float *>(colours), error)) {
        for (qint64 v = 0; v < vertexCount; ++v)
            colours[v] = QVector3D(shownColour(colours[v].x()), shownColour(colours[v].y()),
                                   shownColour(colours[v].z()));
    } else {
        std::fill(colours, colours + vertexCount, QVector3D(1, 1, 1));
    }

    if (textured || !target.texCoords.isEmpty()) {
        growLarge(target.texCoords, end); // vertices of earlier primitives without any get (0, 0)
        QVector2D *texCoords = target.texCoords.data() + first;
        if (textured && error.isEmpty() &&
            attribute(primitive, texCoordKey, 2, vertexCount, reinterpret_cast<float *>(texCoords),
                      error)) {
            // glTF counts v from the top of the image, the program from the bottom.
            for (qint64 v = 0; v < vertexCount; ++v)
                texCoords[v].setY(1 - texCoords[v].y());
        } else {
            std::fill(texCoords, texCoords + vertexCount, QVector2D());
        }
    }
    if (isPoints) {
        growLarge(target.normals, end);
        QVector3D *normals = target.normals.data() + first;
        if (error.isEmpty() && attribute(primitive, QStringLiteral("NORMAL"), 3, vertexCount,
                                         reinterpret_cast<float *>(normals), error)) {
            for (qint64 v = 0; v < vertexCount; ++v) {
                const float n[3] = {normals[v].x(), normals[v].y(), normals[v].z()};
                normals[v] = mapNormal(matrix, n);
            }
        } else {
            std::fill(normals, normals + vertexCount, QVector3D());
        }
    }
    // Points are the vertices; vertex numbers would only repeat or leave some out.
    if (!error.isEmpty() || isPoints)
        return error;
    return addTriangles(primitive, name, vertexCount, int(first), determinant3(matrix) < 0);
}

MeshReadResult GltfGeometryBuilder::finish()
{
    MeshReadResult result;
    if (triangles.indices.isEmpty() && !points.vertices.isEmpty()) {
        result.geometry = std::move(points);
    } else {
        if (!points.vertices.isEmpty())
            warnings << QCoreApplication::translate("GltfReader",
                                                    "Points left out beside the triangles: %1")
                            .arg(points.vertices.size());
        result.geometry = std::move(triangles);
        // A material makes a difference only with a colour or a texture.
        const QList<MeshMaterial> &materials = result.geometry.materials;
        const bool plain =
            std::all_of(materials.cbegin(), materials.cend(), [](const MeshMaterial &m) {
                return !m.hasTexture() && m.baseColor == QVector3D(1, 1, 1);
            });
        if (plain) {
            result.geometry.materials.clear();
            result.geometry.materialRanges.clear();
        } else {
            groupTrianglesByMaterial(result.geometry);
        }
    }
    if (!result.geometry.isPointCloud())
        result.geometry.normals.clear();
    if (lineCount > 0)
        warnings << QCoreApplication::translate("GltfReader", "Primitives of lines left out: %1")
                        .arg(lineCount);
    if (unknownModes > 0)
        warnings << QCoreApplication::translate("GltfReader",
                                                "Primitives of unknown modes left out: %1")
                        .arg(unknownModes);
    result.warnings = warnings;
    return result;
}

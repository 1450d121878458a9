#include "mesh/gltf/gltfgeometry.h"

#include "mesh/finitepoint.h"
#include "mesh/gltf/gltfdraco.h"
#include "mesh/materialranges.h"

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
        const QString error = addPrimitive(
            primitives[p], QStringLiteral("Mesh %1, primitive %2").arg(instance.mesh).arg(p),
            matrix);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString GltfGeometryBuilder::attribute(const GltfPrimitive &primitive, const QString &key,
                                       int components, std::vector<float> &out)
{
    const int accessor = primitive.attributes.value(key, -1);
    if (accessor < 0)
        return {};
    return key.startsWith(QLatin1String("COLOR_")) ? accessors.colours(accessor, out)
                                                   : accessors.floats(accessor, components, out);
}

QString GltfGeometryBuilder::read(const GltfPrimitive &primitive, const QString &name,
                                  bool asPoints, int texCoordSet, PrimitiveData &data)
{
    const QString texCoordKey = QStringLiteral("TEXCOORD_%1").arg(texCoordSet);
    const int positionAccessor = primitive.attributes.value(QStringLiteral("POSITION"), -1);
    if (positionAccessor < 0)
        return name + QStringLiteral(" has no POSITION");
    QMap<QString, int> wanted{{QStringLiteral("POSITION"), 3}, {QStringLiteral("COLOR_0"), 3}};
    if (texCoordSet >= 0)
        wanted.insert(texCoordKey, 2);
    if (asPoints)
        wanted.insert(QStringLiteral("NORMAL"), 3);
    if (primitive.draco) {
        std::optional<GltfBytes> bytes;
        QString error;
        if (primitive.dracoData.bufferView >= 0)
            bytes = buffers.view(primitive.dracoData.bufferView, error);
        if (!bytes)
            return name + QStringLiteral(": ") + error;
        GltfDracoPrimitive decoded;
        error = decodeGltfDraco(primitive.dracoData, *bytes, wanted, name, decoded);
        if (!error.isEmpty())
            return error;
        data.vertexCount = decoded.vertexCount;
        data.indices = std::move(decoded.indices);
        data.indexed = true;
        data.positions = std::move(decoded.attributes[QStringLiteral("POSITION")]);
        data.colours = std::move(decoded.attributes[QStringLiteral("COLOR_0")]);
        data.texCoords = std::move(decoded.attributes[texCoordKey]);
        data.normals = std::move(decoded.attributes[QStringLiteral("NORMAL")]);
    }
    // What Draco did not hold comes from the accessors.
    QString error;
    for (auto it = wanted.cbegin(); it != wanted.cend() && error.isEmpty(); ++it) {
        std::vector<float> &out = it.key() == QLatin1String("POSITION") ? data.positions
                                  : it.key() == QLatin1String("COLOR_0") ? data.colours
                                  : it.key() == QLatin1String("NORMAL")  ? data.normals
                                                                         : data.texCoords;
        if (out.empty())
            error = attribute(primitive, it.key(), it.value(), out);
    }
    if (!error.isEmpty())
        return error;
    if (!primitive.draco) {
        data.vertexCount = gltf.accessors[positionAccessor].count;
        if (primitive.indices >= 0) {
            error = accessors.indices(primitive.indices, data.indices);
            data.indexed = true;
        }
    }
    if (!error.isEmpty())
        return error;
    // Every attribute has one element per vertex.
    const auto fits = [&](const std::vector<float> &values, int components) {
        return values.empty() || qint64(values.size()) == data.vertexCount * components;
    };
    if (qint64(data.positions.size()) != data.vertexCount * 3 || !fits(data.colours, 3) ||
        !fits(data.texCoords, 2) || !fits(data.normals, 3))
        return name + QStringLiteral(" has attributes of different counts");
    for (qint64 v = 0; v < data.vertexCount; ++v) {
        if (!std::isfinite(data.positions[3 * v]) || !std::isfinite(data.positions[3 * v + 1]) ||
            !std::isfinite(data.positions[3 * v + 2]))
            return QStringLiteral("Accessor %1 holds a position that is no finite number "
                                  "(element %2)")
                .arg(positionAccessor)
                .arg(v);
    }
    for (const quint32 index : data.indices) {
        if (index >= data.vertexCount)
            return QStringLiteral("Accessor %1 holds the vertex number %2, but %3 has %4 vertices")
                .arg(primitive.draco ? QStringLiteral("(Draco) %1").arg(primitive.indices)
                                     : QString::number(primitive.indices))
                .arg(index)
                .arg(name)
                .arg(data.vertexCount);
    }
    return {};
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
                    material.textureData = QByteArray(bytes->data, bytes->size);
            } else if (isDataUri(picture.uri)) {
                if (const std::optional<QByteArray> bytes =
                        gltfUriBytes(picture.uri, folder, nullptr, error))
                    material.textureData = *bytes;
            } else if (QFileInfo(gltfUriPath(picture.uri, folder)).isFile()) {
                material.textureFile = QFileInfo(gltfUriPath(picture.uri, folder)).absoluteFilePath();
            } else {
                error = QStringLiteral("'%1' not found").arg(picture.uri);
            }
            if (!error.isEmpty())
                warnings << QStringLiteral("The texture of material '%1' cannot be read: %2")
                                .arg(material.name, error);
        }
    }
    const int index = int(triangles.materials.size());
    triangles.materials << material;
    materialIndex.insert(gltfMaterial, index);
    return index;
}

qsizetype GltfGeometryBuilder::appendVertices(MeshGeometry &target, const PrimitiveData &data,
                                              const GltfMatrix &matrix, bool withNormals)
{
    const qsizetype first = target.vertices.size();
    const qsizetype count = qsizetype(data.vertexCount);
    target.vertices.reserve(first + count);
    target.colors.reserve(first + count);
    for (qsizetype v = 0; v < count; ++v) {
        target.vertices.append(mapPoint(matrix, &data.positions[size_t(3 * v)]));
        target.colors.append(data.colours.empty()
                                 ? QVector3D(1, 1, 1)
                                 : QVector3D(shownColour(data.colours[size_t(3 * v)]),
                                             shownColour(data.colours[size_t(3 * v + 1)]),
                                             shownColour(data.colours[size_t(3 * v + 2)])));
    }
    if (!data.texCoords.empty() && target.texCoords.isEmpty())
        target.texCoords = QList<QVector2D>(first);
    if (!target.texCoords.isEmpty()) {
        target.texCoords.reserve(first + count);
        for (qsizetype v = 0; v < count; ++v) {
            // glTF counts v from the top of the image, the program from the bottom.
            target.texCoords.append(
                data.texCoords.empty()
                    ? QVector2D()
                    : QVector2D(data.texCoords[size_t(2 * v)], 1 - data.texCoords[size_t(2 * v + 1)]));
        }
    }
    if (withNormals) {
        target.normals.reserve(first + count);
        for (qsizetype v = 0; v < count; ++v)
            target.normals.append(data.normals.empty()
                                      ? QVector3D()
                                      : mapNormal(matrix, &data.normals[size_t(3 * v)]));
    }
    return first;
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
    int texCoordSet = -1;
    if (!isPoints && primitive.material >= 0) {
        const GltfMaterial &material = gltf.materials[primitive.material];
        if (material.baseColorTexture >= 0)
            texCoordSet = material.texCoord;
    }
    PrimitiveData data;
    QString error = read(primitive, name, isPoints, texCoordSet, data);
    if (!error.isEmpty())
        return error;
    MeshGeometry &target = isPoints ? points : triangles;
    if (target.vertices.size() + data.vertexCount > INT_MAX)
        return QStringLiteral("More vertices than a mesh can hold");
    if (isPoints) {
        // Points are the vertices; vertex numbers only repeat or leave some out.
        appendVertices(target, data, matrix, true);
        return {};
    }
    const int first = int(appendVertices(target, data, matrix, false));
    const int material = materialFor(primitive.material);
    const qsizetype firstTriangle = target.indices.size() / 3;
    const qsizetype corners = data.indexed ? qsizetype(data.indices.size()) : data.vertexCount;
    const auto corner = [&](qsizetype i) {
        return first + int(data.indexed ? data.indices[size_t(i)] : quint32(i));
    };
    // A transform that mirrors turns the winding around.
    const bool mirrored = determinant3(matrix) < 0;
    const auto triangle = [&](int a, int b, int c) {
        if (mirrored)
            std::swap(b, c);
        target.indices << a << b << c;
    };
    if (mode == trianglesMode) {
        for (qsizetype i = 0; i + 2 < corners; i += 3)
            triangle(corner(i), corner(i + 1), corner(i + 2));
    } else if (mode == stripMode) {
        for (qsizetype i = 0; i + 2 < corners; ++i) {
            if (i % 2 == 0)
                triangle(corner(i), corner(i + 1), corner(i + 2));
            else
                triangle(corner(i + 1), corner(i), corner(i + 2));
        }
    } else {
        for (qsizetype i = 1; i + 1 < corners; ++i)
            triangle(corner(i), corner(i + 1), corner(0));
    }
    const qsizetype triangleCount = target.indices.size() / 3 - firstTriangle;
    if (target.indices.size() / 3 > INT_MAX)
        return QStringLiteral("More triangles than a mesh can hold");
    target.materialRanges.append({int(firstTriangle), int(triangleCount), material});
    return {};
}

MeshReadResult GltfGeometryBuilder::finish()
{
    MeshReadResult result;
    if (triangles.indices.isEmpty() && !points.vertices.isEmpty()) {
        result.geometry = std::move(points);
    } else {
        if (!points.vertices.isEmpty())
            warnings << QStringLiteral("Points left out beside the triangles: %1")
                            .arg(points.vertices.size());
        result.geometry = std::move(triangles);
        // A material makes a difference only with a colour or a texture.
        const QList<MeshMaterial> &materials = result.geometry.materials;
        const bool plain = std::all_of(materials.cbegin(), materials.cend(), [](const MeshMaterial &m) {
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
        warnings << QStringLiteral("Primitives of lines left out: %1").arg(lineCount);
    if (unknownModes > 0)
        warnings << QStringLiteral("Primitives of unknown modes left out: %1").arg(unknownModes);
    result.warnings = warnings;
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixturefile.h"
#include "mesh/gltf/gltfreader.h"
#include "mesh/mesh.h"
#include "testdata.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// A glTF document made by a test: its binary buffer is built up view by view.
struct GltfFixture
{
    QJsonObject json;
    QByteArray binary;

    GltfFixture()
    {
        json["asset"] = QJsonObject{{"version", "2.0"}};
        json["scene"] = 0;
        json["scenes"] = QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}};
        json["nodes"] = QJsonArray{QJsonObject{{"mesh", 0}}};
    }

    int addView(const QByteArray &bytes, int stride = 0)
    {
        QJsonObject view{
            {"buffer", 0}, {"byteOffset", int(binary.size())}, {"byteLength", int(bytes.size())}};
        if (stride > 0)
            view["byteStride"] = stride;
        binary += bytes;
        while (binary.size() % 4 != 0)
            binary += '\0';
        return append("bufferViews", view);
    }
    int addAccessor(int view, int component, int count, const char *type,
                    const QJsonObject &more = {})
    {
        QJsonObject accessor = more;
        accessor["bufferView"] = view;
        accessor["componentType"] = component;
        accessor["count"] = count;
        accessor["type"] = type;
        return append("accessors", accessor);
    }
    int append(const char *list, const QJsonValue &value)
    {
        QJsonArray array = json[list].toArray();
        array.append(value);
        json[list] = array;
        return int(array.size() - 1);
    }
    // Sets what `path` names (keys and array positions separated by "/") to `value`.
    void set(const QString &path, const QJsonValue &value)
    {
        const std::function<QJsonValue(QJsonValue, QStringList)> put =
            [&](QJsonValue node, QStringList keys) -> QJsonValue {
            if (keys.isEmpty())
                return value;
            const QString key = keys.takeFirst();
            bool isIndex = false;
            const int index = key.toInt(&isIndex);
            if (isIndex) {
                QJsonArray array = node.toArray();
                array[index] = put(array[index], keys);
                return array;
            }
            QJsonObject object = node.toObject();
            object[key] = put(object[key], keys);
            return object;
        };
        json = put(json, path.split(QLatin1Char('/'))).toObject();
    }

    QByteArray gltf() const
    {
        QJsonObject document = json;
        document["buffers"] = QJsonArray{QJsonObject{
            {"byteLength", int(binary.size())},
            {"uri",
             QString::fromLatin1("data:application/octet-stream;base64," + binary.toBase64())}}};
        return QJsonDocument(document).toJson();
    }
    QByteArray glb() const
    {
        QJsonObject document = json;
        document["buffers"] = QJsonArray{QJsonObject{{"byteLength", int(binary.size())}}};
        QByteArray text = QJsonDocument(document).toJson(QJsonDocument::Compact);
        while (text.size() % 4 != 0)
            text += ' ';
        QByteArray file = "glTF" + word(2) + word(28 + text.size() + binary.size());
        return file + word(text.size()) + "JSON" + text + word(binary.size()) +
               QByteArray("BIN\0", 4) + binary;
    }
    static QByteArray word(qsizetype value)
    {
        const quint32 little = qToLittleEndian(quint32(value));
        return QByteArray(reinterpret_cast<const char *>(&little), 4);
    }
};

template <typename T> QByteArray bytesOf(std::initializer_list<T> values)
{
    QByteArray bytes;
    for (const T value : values) {
        const T little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    return bytes;
}

constexpr int floatType = 5126, unsignedInt = 5125, unsignedShort = 5123, unsignedByte = 5121;

// One triangle, counter-clockwise seen from +z: positions (accessor 0), indices (accessor 1).
GltfFixture triangle()
{
    GltfFixture fixture;
    const int positions = fixture.addAccessor(
        fixture.addView(bytesOf<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})), floatType, 3, "VEC3");
    const int indices = fixture.addAccessor(fixture.addView(bytesOf<quint16>({0, 1, 2})),
                                            unsignedShort, 3, "SCALAR");
    fixture.json["meshes"] = QJsonArray{QJsonObject{
        {"primitives", QJsonArray{QJsonObject{{"attributes", QJsonObject{{"POSITION", positions}}},
                                              {"indices", indices}}}}}};
    return fixture;
}

// The z of the unit normal of every triangle.
QList<float> facing(const MeshGeometry &geometry)
{
    QList<float> z;
    for (qsizetype t = 0; t + 2 < geometry.indices.size(); t += 3) {
        const QVector3D a = geometry.vertices[geometry.indices[t]];
        const QVector3D b = geometry.vertices[geometry.indices[t + 1]];
        const QVector3D c = geometry.vertices[geometry.indices[t + 2]];
        z << QVector3D::normal(a, b, c).z();
    }
    return z;
}

} // namespace

using Change = std::function<void(GltfFixture &)>;
Q_DECLARE_METATYPE(Change)
using Edit = std::function<void(QByteArray &)>;
Q_DECLARE_METATYPE(Edit)

class TestGltfReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void faults_data();
    void faults();
    void numberBeyondRangeIsAnError();
    void jsonAndBinaryAgree();
    void emptyPrimitive();
    void normalizedAndSparseAccessors();
    void viewLayouts_data();
    void viewLayouts();
    void damagedGlb_data();
    void damagedGlb();
    void nodeTransforms();
    void textureInsideTheFile_data();
    void textureInsideTheFile();
    void missingTextureImage();
    void pointsWithNormals();

    void realFiles_data();
    void realFiles();
    void faultyRealFiles_data();
    void faultyRealFiles();
    void primitiveModesFaceTheViewer_data();
    void primitiveModesFaceTheViewer();

private:
    QString write(const QString &name, const QByteArray &contents)
    {
        return writeFixtureFile(dir.filePath(name), contents);
    }
    QTemporaryDir dir;
};

void TestGltfReader::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestGltfReader::faults_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("error");
    QTest::newRow("view past its buffer")
        << Change([](GltfFixture &f) { f.set("bufferViews/1/byteLength", 100); })
        << "Accessor 1: buffer view 1 (byteOffset 36, byteLength 100) reaches past the end of "
           "buffer 0 (44 bytes)";
    QTest::newRow("accessor past its view")
        << Change([](GltfFixture &f) { f.set("accessors/0/byteOffset", 4); })
        << "Accessor 0 (3 elements of 12 bytes from byte 4, 12 apart) reaches past the end of "
           "buffer view 0 (36 bytes)";
    QTest::newRow("accessor of too many elements")
        << Change([](GltfFixture &f) { f.set("accessors/1/count", 300000000); })
        << "Accessor 1 (300000000 elements of 2 bytes from byte 0, 2 apart) reaches past the "
           "end of buffer view 1 (6 bytes)";
    QTest::newRow("stride shorter than an element")
        << Change([](GltfFixture &f) { f.set("bufferViews/0/byteStride", 8); })
        << "Accessor 0 has elements of 12 bytes, more than the stride 8 of buffer view 0";
    QTest::newRow("positions of two components")
        << Change([](GltfFixture &f) { f.set("accessors/0/type", "VEC2"); })
        << "Accessor 0 has 2 components per element where 3 are needed";
    QTest::newRow("vertex numbers as floats")
        << Change([](GltfFixture &f) { f.set("accessors/1/componentType", floatType); })
        << "Accessor 1 holds no vertex numbers (unsigned byte, short or int scalars)";
    QTest::newRow("no such component type")
        << Change([](GltfFixture &f) { f.set("accessors/1/componentType", 5124); })
        << "Accessor 1 has the component type 5124";
    QTest::newRow("no such buffer view")
        << Change([](GltfFixture &f) { f.set("accessors/1/bufferView", 7); })
        << "Accessor 1 refers to buffer view 7, but there are 2";
    QTest::newRow("vertex number out of range")
        << Change([](GltfFixture &f) { f.set("accessors/1/count", 2); }) << QString();
    QTest::newRow("colours of another count") << Change([](GltfFixture &f) {
        f.set("meshes/0/primitives/0/attributes/COLOR_0",
              f.addAccessor(f.addView(bytesOf<float>({1, 0, 0, 0, 1, 0})), floatType, 2, "VEC3"));
    }) << "Accessor 2 (COLOR_0) has 2 elements for the 3 vertices of its primitive";
    QTest::newRow("sparse element out of range") << Change([](GltfFixture &f) {
        const int indices = f.addView(bytesOf<quint16>({5}));
        const int values = f.addView(bytesOf<float>({0, 0, 1}));
        f.set("accessors/0/sparse",
              QJsonObject{{"count", 1},
                          {"indices",
                           QJsonObject{{"bufferView", indices}, {"componentType", unsignedShort}}},
                          {"values", QJsonObject{{"bufferView", values}}}});
    }) << "Accessor 0 replaces element 5 of its 3";
    QTest::newRow("required extension") << Change([](GltfFixture &f) {
        f.json["extensionsRequired"] = QJsonArray{"EXT_meshopt_compression"};
    }) << "The file needs the extension 'EXT_meshopt_compression', which is not read";
    QTest::newRow("node cycle") << Change([](GltfFixture &f) {
        f.json["nodes"] = QJsonArray{QJsonObject{{"children", QJsonArray{1}}},
                                     QJsonObject{{"children", QJsonArray{0}}}};
    }) << "Node 0 is reached twice: the nodes of a glTF scene must form trees";
    QTest::newRow("node with two parents") << Change([](GltfFixture &f) {
        f.json["nodes"] =
            QJsonArray{QJsonObject{{"children", QJsonArray{2, 1}}},
                       QJsonObject{{"children", QJsonArray{2}}}, QJsonObject{{"mesh", 0}}};
    }) << "Node 2 is reached twice: the nodes of a glTF scene must form trees";
    QTest::newRow("not a glTF 2 file") << Change([](GltfFixture &f) {
        f.json["asset"] = QJsonObject{{"version", "1.0"}};
    }) << "glTF version 1.0; only 2.0 is read";
}

void TestGltfReader::faults()
{
    QFETCH(Change, change);
    QFETCH(QString, error);
    GltfFixture fixture = triangle();
    change(fixture);
    if (error.isEmpty()) // the count cut, a corner now names vertex 2 of 2 in the next triangle
        error = QStringLiteral("Accessor 1 holds the vertex number 3, but Mesh 0, primitive 0 "
                               "has 3 vertices");
    const QString gltf = write(QStringLiteral("fault.gltf"), fixture.gltf());
    const QString glb = write(QStringLiteral("fault.glb"), fixture.glb());
    if (QTest::currentDataTag() == QLatin1String("vertex number out of range")) {
        // Two corners make no triangle: it is dropped, not read out of range.
        QVERIFY(readGltf(gltf).ok());
        fixture.set("accessors/1/count", 3);
        fixture.binary.replace(36, 2, bytesOf<quint16>({3}));
        QCOMPARE(readGltf(write(QStringLiteral("fault.gltf"), fixture.gltf())).error, error);
        return;
    }
    QCOMPARE(readGltf(gltf).error, error);
    QCOMPARE(readGltf(glb).error, error);
}

// A number no double holds is an error of the file, as a syntax error is.
void TestGltfReader::numberBeyondRangeIsAnError()
{
    const QString file =
        write(QStringLiteral("overflow.gltf"), R"({"asset": {"version": "2.0"}, "scene": 7e777})");
    QCOMPARE(readGltf(file).error, QStringLiteral("JSON number overflow parsing '7e777'"));
}

void TestGltfReader::jsonAndBinaryAgree()
{
    const GltfFixture fixture = triangle();
    const MeshReadResult json = readGltf(write(QStringLiteral("triangle.gltf"), fixture.gltf()));
    const MeshReadResult binary = readGltf(write(QStringLiteral("triangle.glb"), fixture.glb()));
    for (const MeshReadResult *result : {&json, &binary}) {
        QVERIFY2(result->ok(), qPrintable(result->error));
        QCOMPARE(result->geometry.vertices, (QList<QVector3D>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        QCOMPARE(result->geometry.indices, (QList<int>{0, 1, 2}));
        QCOMPARE(result->geometry.colors, QList<QVector3D>(3, QVector3D(1, 1, 1)));
        QVERIFY(result->geometry.materials.isEmpty());
    }
}

void TestGltfReader::emptyPrimitive()
{
    // Nothing to copy into lists that have no room yet (found by fuzzing).
    GltfFixture fixture = triangle();
    fixture.set("accessors/0/count", 0);
    fixture.set("accessors/1/count", 0);
    const MeshReadResult result = readGltf(write(QStringLiteral("empty.glb"), fixture.glb()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.geometry.vertices.isEmpty());
    QVERIFY(result.geometry.indices.isEmpty());
}

void TestGltfReader::normalizedAndSparseAccessors()
{
    // Quantized positions, as KHR_mesh_quantization writes them, with vertex 2 replaced by a
    // sparse value; colours as normalized bytes.
    GltfFixture fixture = triangle();
    const int sparseIndices = fixture.addView(bytesOf<quint8>({2}));
    const int sparseValues = fixture.addView(bytesOf<qint16>({-32767, 0, 32767}));
    fixture.set(
        "accessors/0",
        QJsonObject{
            {"bufferView", fixture.addView(bytesOf<qint16>({0, 0, 0, 32767, 0, 0, 0, 0, 0, 0}))},
            {"componentType", 5122},
            {"normalized", true},
            {"count", 3},
            {"type", "VEC3"},
            {"sparse", QJsonObject{{"count", 1},
                                   {"indices", QJsonObject{{"bufferView", sparseIndices},
                                                           {"componentType", unsignedByte}}},
                                   {"values", QJsonObject{{"bufferView", sparseValues}}}}}});
    fixture.set("accessors/0/byteOffset", 0);
    const int colours = fixture.addAccessor(
        fixture.addView(bytesOf<quint8>({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255})),
        unsignedByte, 3, "VEC4", {{"normalized", true}});
    fixture.set("meshes/0/primitives/0/attributes/COLOR_0", colours);
    const MeshReadResult result = readGltf(write(QStringLiteral("quantized.gltf"), fixture.gltf()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices, (QList<QVector3D>{{0, 0, 0}, {1, 0, 0}, {-1, 0, 1}}));
    QCOMPARE(result.geometry.colors, (QList<QVector3D>{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
}

void TestGltfReader::viewLayouts_data()
{
    // Accessors read from the file where they lie: in parts of shared and strided views, and
    // packed ones straight into the mesh.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QList<QVector3D>>("vertices");
    QTest::addColumn<QList<QVector3D>>("colours");
    QTest::addColumn<QList<int>>("indices");
    const QList<QVector3D> corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const QList<QVector3D> white(3, QVector3D(1, 1, 1));
    const QList<int> inOrder{0, 1, 2};
    QTest::newRow("positions and colours interleaved") << Change([](GltfFixture &f) {
        const int view =
            f.addView(bytesOf<float>({0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1}), 24);
        f.set("accessors/0/bufferView", view);
        f.set("meshes/0/primitives/0/attributes/COLOR_0",
              f.addAccessor(view, floatType, 3, "VEC3", {{"byteOffset", 12}}));
    }) << corners << QList<QVector3D>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}
                                                       << inOrder;
    QTest::newRow("colours from the positions' view") << Change([](GltfFixture &f) {
        f.set("meshes/0/primitives/0/attributes/COLOR_0", f.addAccessor(0, floatType, 3, "VEC3"));
    }) << corners << corners << inOrder;
    QTest::newRow("positions from an offset into their view") << Change([](GltfFixture &f) {
        f.set("accessors/0/bufferView",
              f.addView(bytesOf<float>({7, 7, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0})));
        f.set("accessors/0/byteOffset", 12);
    }) << corners << white << inOrder;
    QTest::newRow("packed positions with a sparse part") << Change([](GltfFixture &f) {
        const int indices = f.addView(bytesOf<quint8>({1}));
        const int values = f.addView(bytesOf<float>({2, 0, 0}));
        f.set("accessors/0/sparse",
              QJsonObject{{"count", 1},
                          {"indices",
                           QJsonObject{{"bufferView", indices}, {"componentType", unsignedByte}}},
                          {"values", QJsonObject{{"bufferView", values}}}});
    }) << QList<QVector3D>{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}
                                                         << white << inOrder;
    QTest::newRow("unsigned int indices") << Change([](GltfFixture &f) {
        f.set("accessors/1/bufferView", f.addView(bytesOf<quint32>({2, 0, 1})));
        f.set("accessors/1/componentType", unsignedInt);
    }) << corners << white << QList<int>{2, 0, 1};
    QTest::newRow("strided unsigned int indices") << Change([](GltfFixture &f) {
        f.set("accessors/1/bufferView", f.addView(bytesOf<quint32>({2, 9, 0, 9, 1, 9}), 8));
        f.set("accessors/1/componentType", unsignedInt);
    }) << corners << white << QList<int>{2, 0, 1};
}

void TestGltfReader::viewLayouts()
{
    QFETCH(Change, change);
    QFETCH(QList<QVector3D>, vertices);
    QFETCH(QList<QVector3D>, colours);
    QFETCH(QList<int>, indices);
    GltfFixture fixture = triangle();
    change(fixture);
    for (const QString &file : {write(QStringLiteral("layout.glb"), fixture.glb()),
                                write(QStringLiteral("layout.gltf"), fixture.gltf())}) {
        const MeshReadResult result = readGltf(file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.geometry.vertices, vertices);
        QCOMPARE(result.geometry.colors, colours);
        QCOMPARE(result.geometry.indices, indices);
    }
}

void TestGltfReader::damagedGlb_data()
{
    // The triangle's GLB file: a JSON chunk of `json` bytes, then a binary chunk of 44.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("error");
    const auto word = [](QByteArray &file, qsizetype offset, qsizetype value) {
        file.replace(offset, 4, GltfFixture::word(value));
    };
    const qsizetype json = triangle().glb().size() - 28 - 44;
    QTest::newRow("cut in its binary chunk")
        << Edit([](QByteArray &file) { file.chop(8); })
        << QStringLiteral("GLB header gives a length of %1 bytes, the file has %2")
               .arg(json + 72)
               .arg(json + 64);
    QTest::newRow("cut in its binary chunk, length to match") << Edit([word](QByteArray &file) {
        file.chop(8);
        word(file, 8, file.size());
    }) << "GLB chunk 1 (44 bytes) reaches past the end of the file";
    QTest::newRow("binary chunk shorter than its buffer")
        << Edit([word, json](QByteArray &file) { word(file, 20 + json, 40); })
        << "Accessor 0: buffer 0 holds 40 bytes, fewer than its byteLength 44";
    QTest::newRow("view past the binary chunk")
        << Edit([](QByteArray &file) { file.replace("\"byteLength\":6", "\"byteLength\":9"); })
        << "Accessor 1: buffer view 1 (byteOffset 36, byteLength 9) reaches past the end of "
           "buffer 0 (44 bytes)";
}

void TestGltfReader::damagedGlb()
{
    QFETCH(Edit, edit);
    QFETCH(QString, error);
    QByteArray file = triangle().glb();
    edit(file);
    QCOMPARE(readGltf(write(QStringLiteral("damaged.glb"), file)).error, error);
}

void TestGltfReader::nodeTransforms()
{
    // The triangle twice: moved by a translation under a scaled parent, and mirrored in x, which
    // must keep it facing +z.
    GltfFixture fixture = triangle();
    fixture.json["scenes"] = QJsonArray{QJsonObject{{"nodes", QJsonArray{0, 2}}}};
    fixture.json["nodes"] = QJsonArray{
        QJsonObject{{"scale", QJsonArray{2, 2, 2}}, {"children", QJsonArray{1}}},
        QJsonObject{{"translation", QJsonArray{10, 0, 0}}, {"mesh", 0}},
        QJsonObject{{"matrix", QJsonArray{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}},
                    {"mesh", 0}}};
    const MeshReadResult result = readGltf(write(QStringLiteral("nodes.gltf"), fixture.gltf()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(
        result.geometry.vertices,
        (QList<QVector3D>{{20, 0, 0}, {22, 0, 0}, {20, 2, 0}, {0, 0, 5}, {-1, 0, 5}, {0, 1, 5}}));
    QCOMPARE(facing(result.geometry), (QList<float>{1, 1}));
}

void TestGltfReader::textureInsideTheFile_data()
{
    QTest::addColumn<bool>("binary");
    QTest::newRow("GLB, image in a buffer view") << true;
    QTest::newRow("glTF, image in a data URI") << false;
}

void TestGltfReader::textureInsideTheFile()
{
    QFETCH(bool, binary);
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixelColor(0, 0, Qt::green); // top left
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));

    GltfFixture fixture = triangle();
    const int texCoords = fixture.addAccessor(fixture.addView(bytesOf<float>({0, 0, 1, 0, 0, 1})),
                                              floatType, 3, "VEC2");
    fixture.set("meshes/0/primitives/0/attributes/TEXCOORD_0", texCoords);
    fixture.set("meshes/0/primitives/0/material", 0);
    fixture.json["materials"] = QJsonArray{QJsonObject{
        {"name", "painted"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{0.5, 1, 0, 1}},
                                             {"baseColorTexture", QJsonObject{{"index", 0}}}}}}};
    fixture.json["textures"] = QJsonArray{QJsonObject{{"source", 0}}};
    const QJsonObject picture =
        binary
            ? QJsonObject{{"bufferView", fixture.addView(png)}, {"mimeType", "image/png"}}
            : QJsonObject{{"uri", QString::fromLatin1("data:image/png;base64," + png.toBase64())}};
    fixture.json["images"] = QJsonArray{picture};
    const QString file = binary ? write(QStringLiteral("painted.glb"), fixture.glb())
                                : write(QStringLiteral("painted.gltf"), fixture.gltf());
    Mesh mesh;
    QCOMPARE(mesh.apply(readGltf(file), file), 0);
    // glTF's v runs down the image; the mesh's up.
    QCOMPARE(mesh.texCoords, (QList<QVector2D>{{0, 1}, {1, 1}, {0, 0}}));
    QCOMPARE(mesh.materials.size(), 1);
    const MeshMaterial &material = mesh.materials.first();
    QCOMPARE(material.name, QStringLiteral("painted"));
    // The factor is linear light; shown, 0.5 is about 0.735.
    QVERIFY(std::abs(material.baseColor.x() - 0.7354f) < 1e-3f);
    QCOMPARE(material.baseColor.y(), 1.0f);
    QCOMPARE(material.texture.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(mesh.materialRanges, (QList<MaterialRange>{{0, 1, 0}}));
}

void TestGltfReader::missingTextureImage()
{
    GltfFixture fixture = triangle();
    fixture.set("meshes/0/primitives/0/material", 0);
    fixture.json["materials"] = QJsonArray{QJsonObject{
        {"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", 0}}}}}}};
    fixture.json["textures"] = QJsonArray{QJsonObject{{"source", 0}}};
    fixture.json["images"] = QJsonArray{QJsonObject{{"uri", "gone%20away.png"}}};
    const MeshReadResult result = readGltf(write(QStringLiteral("gone.gltf"), fixture.gltf()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings, QStringList{"The texture of material 'material 0' cannot be read: "
                                          "'gone%20away.png' not found"});
    QCOMPARE(result.geometry.indices.size(), 3);
}

void TestGltfReader::pointsWithNormals()
{
    // A point cloud turned a quarter about z.
    GltfFixture fixture;
    const int positions = fixture.addAccessor(fixture.addView(bytesOf<float>({1, 0, 0, 0, 2, 0})),
                                              floatType, 2, "VEC3");
    const int normals = fixture.addAccessor(fixture.addView(bytesOf<float>({1, 0, 0, 0, 0, 1})),
                                            floatType, 2, "VEC3");
    fixture.json["meshes"] = QJsonArray{QJsonObject{
        {"primitives", QJsonArray{QJsonObject{{"attributes", QJsonObject{{"POSITION", positions},
                                                                         {"NORMAL", normals}}},
                                              {"mode", 0}}}}}};
    fixture.set("nodes/0/rotation", QJsonArray{0, 0, std::sqrt(0.5), std::sqrt(0.5)});
    const MeshReadResult result = readGltf(write(QStringLiteral("cloud.glb"), fixture.glb()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.geometry.isPointCloud());
    Mesh mesh;
    mesh.setGeometry(MeshGeometry(result.geometry));
    const auto near = [](const QVector3D &a, const QVector3D &b) {
        return (a - b).length() < 1e-6f;
    };
    QVERIFY(near(mesh.vertices[0], QVector3D(0, 1, 0)));
    QVERIFY(near(mesh.vertices[1], QVector3D(-2, 0, 0)));
    QVERIFY(near(mesh.normals[0], QVector3D(0, 1, 0)));
    QVERIFY(near(mesh.normals[1], QVector3D(0, 0, 1)));
}

void TestGltfReader::realFiles_data()
{
    // Counts as the files' accessors give them for the meshes of the default scene.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<bool>("textured");
    QTest::addColumn<QStringList>("warnings");
    const QString gltf2 = QStringLiteral("debian-assimp-testmodels/gltf2/");
    QTest::newRow("textured box") << gltf2 + "BoxTextured-glTF/BoxTextured.gltf" << 24 << 12 << true
                                  << QStringList();
    QTest::newRow("textured box, binary")
        << gltf2 + "BoxTextured-glTF-Binary/BoxTextured.glb" << 24 << 12 << true << QStringList();
    QTest::newRow("textured box, embedded") << gltf2 + "BoxTextured-glTF-Embedded/BoxTextured.gltf"
                                            << 24 << 12 << true << QStringList();
    QTest::newRow("texture coordinates")
        << gltf2 + "BoxTexcoords-glTF/boxTexcoords.gltf" << 24 << 12 << true << QStringList();
    QTest::newRow("lines beside triangles")
        << gltf2 + "IncorrectVertexArrays/Cube.gltf" << 142 << 46 << false
        << QStringList{"Primitives of lines left out: 4"};
    QTest::newRow("Draco") << gltf2 + "draco/2CylinderEngine.gltf" << 84716 << 110336 << false
                           << QStringList();
    QTest::newRow("points") << gltf2 + "glTF-Asset-Generator/Mesh_PrimitiveMode/"
                                       "Mesh_PrimitiveMode_00.gltf"
                            << 1024 << 0 << false << QStringList();
    QTest::newRow("lines alone") << gltf2 + "glTF-Asset-Generator/Mesh_PrimitiveMode/"
                                            "Mesh_PrimitiveMode_08.gltf"
                                 << 0 << 0 << false
                                 << QStringList{"Primitives of lines left out: 1"};
    QTest::newRow("no scene") << gltf2 + "TestNoRootNode/NoScene.gltf" << 0 << 0 << false
                              << QStringList();
    QTest::newRow("a name that is no string, unread")
        << gltf2 + "wrongTypes/badString.gltf" << 24 << 12 << true << QStringList();
    const QString nfdi = QStringLiteral("nfdi4culture-mesh/gltf/");
    QTest::newRow("Blender cube") << nfdi + "cube-gltf-2.0_binary-unmodified-valid/"
                                            "cube-gltf-2.0_binary-unmodified-valid.glb"
                                  << 24 << 12 << false << QStringList();
    QTest::newRow("Blender cube, separate")
        << nfdi + "cube-gltf-2.0_separated-unmodified-valid/"
                  "cube-gltf-2.0_separated-unmodified-valid.gltf"
        << 24 << 12 << false << QStringList();
    QTest::newRow("empty") << nfdi + "minimal-gltf-2.0_binary-unmodified-valid/"
                                     "minimal-gltf-2.0_binary-unmodified-valid.glb"
                           << 0 << 0 << false << QStringList();
}

void TestGltfReader::realFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(int, vertices);
    QFETCH(int, triangles);
    QFETCH(bool, textured);
    QFETCH(QStringList, warnings);
    Mesh mesh;
    QCOMPARE(mesh.apply(readGltf(sharedTestFile(file)), file), 0);
    QCOMPARE(mesh.vertices.size(), vertices);
    QCOMPARE(mesh.colors.size(), vertices);
    QCOMPARE(mesh.triangleCount(), triangles);
    QVERIFY(std::all_of(mesh.indices.cbegin(), mesh.indices.cend(),
                        [vertices](int index) { return index >= 0 && index < vertices; }));
    QCOMPARE(mesh.texCoords.size(), textured ? vertices : 0);
    QCOMPARE(std::any_of(mesh.materials.cbegin(), mesh.materials.cend(),
                         [](const MeshMaterial &m) { return !m.texture.isNull(); }),
             textured);
    QCOMPARE(readGltf(sharedTestFile(file)).warnings, warnings);
}

void TestGltfReader::faultyRealFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    const QString gltf2 = QStringLiteral("debian-assimp-testmodels/gltf2/");
    QTest::newRow("index out of range")
        << gltf2 + "IndexOutOfRange/IndexOutOfRange.gltf"
        << "Accessor 0 holds the vertex number 255, but Mesh 0, primitive 0 has 24 vertices";
    QTest::newRow("all indices out of range")
        << gltf2 + "IndexOutOfRange/AllIndicesOutOfRange.gltf"
        << "Accessor 0 holds the vertex number 65535, but Mesh 0, primitive 0 has 24 vertices";
    QTest::newRow("missing buffer file")
        << gltf2 + "MissingBin/BoxTextured.gltf"
        << "Accessor 2: buffer 0 ('BoxTextured0.bin') cannot be read: No such file or directory";
    QTest::newRow("infinite positions")
        << gltf2 + "BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb"
        << "Accessor 2 holds a position that is no finite number (element 0)";
    QTest::newRow("node cycle") << gltf2 + "RecursiveNodes/RecursiveNodes.gltf"
                                << "Node 0 is reached twice: the nodes of a glTF scene must "
                                   "form trees";
    QTest::newRow("primitives not an array") << gltf2 + "wrongTypes/badArray.gltf"
                                             << "Mesh 0 'primitives' is not an array";
    QTest::newRow("material not an object") << gltf2 + "wrongTypes/badObject.gltf"
                                            << "Material 0 'pbrMetallicRoughness' is not an object";
    QTest::newRow("negative texture") << gltf2 + "wrongTypes/badUint.gltf"
                                      << "Material 0 refers to texture -1, but there are 1";
    const QString nfdi = QStringLiteral("nfdi4culture-mesh/gltf/");
    QTest::newRow("JSON broken") << nfdi + "cube-gltf-2.0_separated-asset_line_deleted-invalid/"
                                           "cube-gltf-2.0_separated-asset_key_line_deleted-"
                                           "invalid.gltf"
                                 << "JSON parse error at line 4, column 3: syntax error while "
                                    "parsing value - unexpected ','; expected end of input";
    QTest::newRow("no asset") << nfdi + "cube-gltf-2.0_separated-asset_renamed_to_stage-invalid/"
                                        "cube-gltf-2.0_separated-asset_key_renamed_to_stage-"
                                        "invalid.gltf"
                              << "No 'asset' with a 'version': not a glTF file";
}

void TestGltfReader::faultyRealFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(QString, error);
    QCOMPARE(readGltf(sharedTestFile(file)).error, error);
}

void TestGltfReader::primitiveModesFaceTheViewer_data()
{
    QTest::addColumn<int>("model");
    for (const int model : {4, 5, 6, 11, 12, 13, 14, 15})
        QTest::addRow("Mesh_PrimitiveMode_%02d", model) << model;
}

void TestGltfReader::primitiveModesFaceTheViewer()
{
    // Each shows a square facing the viewer (+z): strips and fans keep their winding.
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(int, model);
    const MeshReadResult result = readGltf(sharedTestFile(
        QStringLiteral("debian-assimp-testmodels/gltf2/glTF-Asset-Generator/Mesh_PrimitiveMode/"
                       "Mesh_PrimitiveMode_%1.gltf")
            .arg(model, 2, 10, QLatin1Char('0'))));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(facing(result.geometry), (QList<float>{1, 1}));
}

QTEST_GUILESS_MAIN(TestGltfReader)
#include "tst_gltfreader.moc"

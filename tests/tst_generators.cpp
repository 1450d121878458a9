// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshfile.h"
#include "generators/heightfield.h"
#include "generators/meshwriter.h"
#include "generators/tablet.h"
#include "mesh/mesh.h"
#include "mesh/ply/plyreader.h"
#include "mesh/stl/stlreader.h"

#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(MeshFileFormat)

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Twice the signed area of the triangle's shadow on the xy plane: positive when it runs
// counter-clockwise seen from +z.
float shadowArea(const MeshGeometry &mesh, qsizetype triangle)
{
    const QVector3D a = mesh.vertices[mesh.indices[3 * triangle]];
    const QVector3D b = mesh.vertices[mesh.indices[3 * triangle + 1]];
    const QVector3D c = mesh.vertices[mesh.indices[3 * triangle + 2]];
    return QVector3D::crossProduct(b - a, c - a).z();
}

} // namespace

class TestGenerators : public QObject
{
    Q_OBJECT
private slots:
    void heightFieldReadsBack_data();
    void heightFieldReadsBack();
    void binaryByteOrder_data();
    void binaryByteOrder();
    void badGeometryIsRefused_data();
    void badGeometryIsRefused();
    void heightFieldGrid_data();
    void heightFieldGrid();
    void tabletIsAClosedSurfaceFacingOutwards();
    void texturedHeightFieldReadsBack_data();
    void texturedHeightFieldReadsBack();
    void pointCloudReadsBack();
};

void TestGenerators::heightFieldReadsBack_data()
{
    QTest::addColumn<QString>("formatName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withColors");
    QTest::newRow("ply-le") << "ply-le"
                            << "ply" << true;
    QTest::newRow("ply-be") << "ply-be"
                            << "ply" << true;
    QTest::newRow("ply-ascii") << "ply-ascii"
                               << "ply" << true;
    QTest::newRow("ply-le without colours") << "ply-le"
                                            << "ply" << false;
    QTest::newRow("ply-ascii without colours") << "ply-ascii"
                                               << "ply" << false;
    QTest::newRow("stl") << "stl"
                         << "stl" << true;
}

void TestGenerators::heightFieldReadsBack()
{
    QFETCH(QString, formatName);
    QFETCH(QString, suffix);
    QFETCH(bool, withColors);
    const std::optional<MeshFileFormat> format = meshFileFormatNamed(formatName);
    QVERIFY(format);
    MeshGeometry written = makeHeightField(300);
    if (!withColors)
        written.colors.clear();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("field.") + suffix);
    QCOMPARE(writeMeshFile(written, fileName, *format), QString());

    const bool stl = *format == MeshFileFormat::StlBinary;
    const MeshReadResult read = stl ? readStl(fileName) : readPly(fileName);
    QVERIFY2(read.ok(), qPrintable(read.error));
    const MeshGeometry &back = read.geometry;
    if (stl) { // every corner a vertex of its own, in triangle order
        QCOMPARE(back.vertices.size(), written.indices.size());
        for (qsizetype i = 0; i < written.indices.size(); ++i)
            QCOMPARE(back.vertices[i], written.vertices[written.indices[i]]);
        return;
    }
    QCOMPARE(back.vertices, written.vertices); // exact, also from text
    QCOMPARE(back.indices, written.indices);
    if (withColors) {
        QCOMPARE(back.colors.size(), written.colors.size());
        for (qsizetype i = 0; i < written.colors.size(); ++i)
            for (int channel = 0; channel < 3; ++channel) // rounded to whole 255ths
                QVERIFY(std::abs(back.colors[i][channel] - written.colors[i][channel]) <=
                        0.5f / 255 + 1e-6f);
    }
}

void TestGenerators::binaryByteOrder_data()
{
    // One triangle counter-clockwise in the plane z = 0 with its first corner at (1, 2, 3) -- not
    // in the plane, so the STL normal is checked as well.
    QTest::addColumn<MeshFileFormat>("format");
    QTest::addColumn<QByteArray>("marker"); // the data follow right after it
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ply-le") << MeshFileFormat::PlyBinaryLittleEndian << QByteArray("end_header\n")
                            << QByteArray::fromHex("0000803f 00000040 00004040");
    QTest::newRow("ply-be") << MeshFileFormat::PlyBinaryBigEndian << QByteArray("end_header\n")
                            << QByteArray::fromHex("3f800000 40000000 40400000");
    // count 1, then the normal (0, 0, 1) and the first corner
    QTest::newRow("stl") << MeshFileFormat::StlBinary << QByteArray()
                         << QByteArray::fromHex("01000000 00000000 00000000 0000803f"
                                                "0000803f 00000040 00004040");
}

void TestGenerators::binaryByteOrder()
{
    QFETCH(MeshFileFormat, format);
    QFETCH(QByteArray, marker);
    QFETCH(QByteArray, expected);
    MeshGeometry triangle;
    triangle.vertices = {{1, 2, 3}, {3, 2, 3}, {1, 4, 3}};
    triangle.indices = {0, 1, 2};
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("triangle"));
    QCOMPARE(writeMeshFile(triangle, fileName, format), QString());
    const QByteArray bytes = readAll(fileName);
    const qsizetype data = marker.isEmpty() ? 80 : bytes.indexOf(marker) + marker.size();
    QVERIFY(data >= marker.size());
    QCOMPARE(bytes.mid(data, expected.size()).toHex(' '), expected.toHex(' '));
    if (format == MeshFileFormat::StlBinary) {
        QVERIFY(!bytes.startsWith("solid")); // would mark the text form
        QCOMPARE(bytes.size(), 84 + 50);
    }
}

void TestGenerators::badGeometryIsRefused_data()
{
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("colorCount");
    QTest::addColumn<bool>("missingFolder");
    QTest::newRow("incomplete triangle") << QList<int>{0, 1, 2, 0} << 3 << false;
    QTest::newRow("index past the vertices") << QList<int>{0, 1, 3} << 3 << false;
    QTest::newRow("negative index") << QList<int>{0, -1, 2} << 3 << false;
    QTest::newRow("fewer colours than vertices") << QList<int>{0, 1, 2} << 2 << false;
    QTest::newRow("folder missing") << QList<int>{0, 1, 2} << 3 << true;
}

void TestGenerators::badGeometryIsRefused()
{
    QFETCH(QList<int>, indices);
    QFETCH(int, colorCount);
    QFETCH(bool, missingFolder);
    MeshGeometry geometry;
    geometry.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    geometry.indices = indices;
    geometry.colors = QList<QVector3D>(colorCount, QVector3D(1, 0, 0));
    QTemporaryDir dir;
    const QString fileName =
        dir.filePath(missingFolder ? QStringLiteral("none/mesh.ply") : QStringLiteral("mesh.ply"));
    for (const MeshFileFormat format : {MeshFileFormat::PlyBinaryLittleEndian,
                                        MeshFileFormat::PlyAscii, MeshFileFormat::StlBinary}) {
        QVERIFY(!writeMeshFile(geometry, fileName, format).isEmpty());
        QVERIFY(!QFile::exists(fileName));
    }
}

void TestGenerators::heightFieldGrid_data()
{
    QTest::addColumn<qint64>("triangles");
    QTest::newRow("smallest") << qint64(1);
    QTest::newRow("odd") << qint64(777);
    QTest::newRow("larger") << qint64(20000);
}

void TestGenerators::heightFieldGrid()
{
    QFETCH(qint64, triangles);
    const MeshGeometry field = makeHeightField(triangles);
    const qsizetype count = field.indices.size() / 3;
    QVERIFY(count >= 2);
    QVERIFY(std::abs(double(count - triangles)) <= qMax(2.0, 0.02 * double(triangles)));
    QCOMPARE(field.colors.size(), field.vertices.size());
    for (qsizetype t = 0; t < count; ++t)
        QVERIFY2(shadowArea(field, t) > 0, "every triangle faces up");
    // Stored row by row: x grows along a row, y from one row to the next.
    QVERIFY(field.vertices[1].x() > field.vertices[0].x());
    QCOMPARE(field.vertices[1].y(), field.vertices[0].y());
    QVERIFY(field.vertices.last().y() > field.vertices.first().y());
}

void TestGenerators::tabletIsAClosedSurfaceFacingOutwards()
{
    const MeshGeometry tablet = makeTablet();
    const qsizetype triangles = tablet.indices.size() / 3;
    QVERIFY(triangles >= 100000 && triangles <= 300000);
    QCOMPARE(tablet.colors.size(), tablet.vertices.size());

    // Closed and consistently wound: every edge is used once in each direction.
    QHash<QPair<int, int>, int> edges;
    for (qsizetype t = 0; t < triangles; ++t)
        for (int corner = 0; corner < 3; ++corner)
            ++edges[{tablet.indices[3 * t + corner], tablet.indices[3 * t + (corner + 1) % 3]}];
    for (auto edge = edges.cbegin(); edge != edges.cend(); ++edge) {
        QCOMPARE(edge.value(), 1);
        QVERIFY(edges.contains({edge.key().second, edge.key().first}));
    }

    // Facing outwards: the enclosed volume comes out positive, and is that of a slab of a few cm.
    double volume = 0;
    for (qsizetype t = 0; t < triangles; ++t) {
        const QVector3D a = tablet.vertices[tablet.indices[3 * t]];
        const QVector3D b = tablet.vertices[tablet.indices[3 * t + 1]];
        const QVector3D c = tablet.vertices[tablet.indices[3 * t + 2]];
        volume += double(QVector3D::dotProduct(a, QVector3D::crossProduct(b, c))) / 6;
    }
    QVERIFY2(volume > 30e3 && volume < 150e3, qPrintable(QString::number(volume)));
}

void TestGenerators::texturedHeightFieldReadsBack_data()
{
    QTest::addColumn<MeshFileFormat>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("obj") << MeshFileFormat::Obj << "obj";
    QTest::newRow("glb") << MeshFileFormat::Glb << "glb";
    QTest::newRow("ply-le") << MeshFileFormat::PlyBinaryLittleEndian << "ply";
    QTest::newRow("ply-ascii") << MeshFileFormat::PlyAscii << "ply";
}

void TestGenerators::texturedHeightFieldReadsBack()
{
    // The same mesh, and the same texture at the same place, from every format.
    QFETCH(MeshFileFormat, format);
    QFETCH(QString, suffix);
    const MeshGeometry written = makeTexturedHeightField(2000, 64);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("field.") + suffix);
    QCOMPARE(writeMeshFile(written, fileName, format), QString());
    Mesh mesh;
    QCOMPARE(loadMeshFile(mesh, fileName), 0);
    QCOMPARE(mesh.vertices, written.vertices); // exact, also from text
    QCOMPARE(mesh.indices, written.indices);
    QCOMPARE(mesh.texCoords.size(), written.texCoords.size());
    for (qsizetype v = 0; v < written.texCoords.size(); ++v)
        QVERIFY((mesh.texCoords[v] - written.texCoords[v]).length() < 1e-6f);
    QCOMPARE(mesh.materialRanges, written.materialRanges);
    const QImage &texture = mesh.materials.value(0).texture;
    QCOMPARE(texture.size(), written.materials[0].texture.size());
    // JPEG keeps the colours within a few steps.
    const QColor read = texture.pixelColor(20, 10);
    const QColor made = written.materials[0].texture.pixelColor(20, 10);
    QVERIFY(std::abs(read.red() - made.red()) + std::abs(read.green() - made.green()) +
                std::abs(read.blue() - made.blue()) <
            24);
}

void TestGenerators::pointCloudReadsBack()
{
    const MeshGeometry cloud = makePointCloud(1000);
    QVERIFY(cloud.isPointCloud());
    QCOMPARE(cloud.normals.size(), cloud.vertices.size());
    for (const QVector3D &normal : cloud.normals) // the field faces +z
        QVERIFY(std::abs(normal.length() - 1) < 1e-5f && normal.z() > 0.3f);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("cloud.ply"));
    QCOMPARE(writeMeshFile(cloud, fileName, MeshFileFormat::PlyBinaryLittleEndian), QString());
    Mesh mesh;
    QCOMPARE(loadMeshFile(mesh, fileName), 0);
    QVERIFY(mesh.isPointCloud());
    QCOMPARE(mesh.vertices, cloud.vertices);
    QCOMPARE(mesh.normals, cloud.normals);
}

QTEST_GUILESS_MAIN(TestGenerators)
#include "tst_generators.moc"

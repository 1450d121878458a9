// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixturefile.h"
#include "mesh/mesh.h"
#include "mesh/obj/objreader.h"
#include "testdata.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestObjReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void statements_data();
    void statements();
    void errors_data();
    void errors();
    void vertexColours();
    void seamsSplitVerticesButNotTheSurface();
    void materialsFromSeveralLibraries();
    void texturePaths_data();
    void texturePaths();
    void missingLibrariesAndTextures_data();
    void missingLibrariesAndTextures();
    void pointCloudTakesItsNormals();
    void partsReadAsTheWhole_data();
    void partsReadAsTheWhole();

    void realFiles_data();
    void realFiles();
    void faultyRealFiles_data();
    void faultyRealFiles();
    void realTexturesWithWindowsPaths();

private:
    QString write(const QString &name, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        return writeFixtureFile(dir.filePath(name), contents);
    }
    QTemporaryDir dir;
};

void TestObjReader::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestObjReader::statements_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QStringList>("warnings");
    const QByteArray square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    QTest::newRow("corners with normals, numbered from the end")
        << square + "vn 0 0 1\nf 1//1 2//1 3//1\nf -4//-1 -2//1 -1//1\n"
        << 4 << QList<int>{0, 1, 2, 0, 2, 3} << QStringList();
    QTest::newRow("polygon fanned") << square + "f 1 2 3 4\n"
                                    << 4 << QList<int>{0, 1, 2, 0, 2, 3} << QStringList();
    QTest::newRow("CR LF, continued lines, no last line end")
        << QByteArray("v 0 0 0\r\nv 1 \\\r\n0 0\r\nv 0 1 0\r\nf 1 2 \\\n3") << 3
        << QList<int>{0, 1, 2} << QStringList();
    QTest::newRow("comments, objects, groups, smoothing")
        << QByteArray("# made by hand\no stone\ng front\ns 1\nv 0 0 0 # origin\nv 1 0 0\n"
                      "v 0 1 0\nf 1 2 3 # face\ns off\n")
        << 3 << QList<int>{0, 1, 2} << QStringList();
    QTest::newRow("vertices defined after faces refer back")
        << square + "f 1 2 3\nv 5 5 5\nf 3 4 5\n"
        << 5 << QList<int>{0, 1, 2, 2, 3, 4} << QStringList();
    QTest::newRow("lines and points left out")
        << square + "l 1 2 3\np 1\np 2\nf 1 2 3\n"
        << 4 << QList<int>{0, 1, 2}
        << QStringList{"Lines ('l') left out: 1", "Points ('p') left out: 2"};
    QTest::newRow("faces with a corner out of range or too few corners")
        << square + "f 1 2 5\nf 1 2\nf 0 1 2\nf 1 2 3\n"
        << 4 << QList<int>{0, 1, 2}
        << QStringList{"Faces skipped (fewer than three corners, or a corner number outside "
                       "the vertices or texture coordinates before it): 3"};
    QTest::newRow("statements not understood")
        << square + "cstype bspline\nf 1 2 3\ndeg 3\n"
        << 4 << QList<int>{0, 1, 2}
        << QStringList{"Statements not understood and left out: 2, the first 'cstype' in line "
                       "5, column 1"};
    QTest::newRow("non-finite vertex")
        << square + "v nan 0 0\nf 1 2 3\nf 1 2 5\n"
        << 5 << QList<int>{0, 1, 2}
        << QStringList{"Triangles skipped (a corner is not a finite number): 1"};
    QTest::newRow("usemtl without a library names nothing")
        << square + "usemtl Default\nf 1 2 3\n"
        << 4 << QList<int>{0, 1, 2} << QStringList();
}

void TestObjReader::statements()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, vertexCount);
    QFETCH(QList<int>, indices);
    QFETCH(QStringList, warnings);
    const MeshReadResult result = readObj(write(QStringLiteral("statements.obj"), contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings, warnings);
    QCOMPARE(result.geometry.vertices.size(), vertexCount);
    QCOMPARE(result.geometry.colors, QList<QVector3D>(vertexCount, QVector3D(1, 1, 1)));
    QCOMPARE(result.geometry.indices, indices);
    QVERIFY(result.geometry.materials.isEmpty());
}

void TestObjReader::errors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("error");
    QTest::newRow("bad number") << QByteArray("v 0 0 0\nv 1 2x 3\n")
                                << "Bad number '2x' in line 2, column 5";
    QTest::newRow("sign after the digits")
        << QByteArray("v 1 2 3.1+e2\n") << "Bad number '3.1+e2' in line 1, column 7";
    QTest::newRow("too few coordinates")
        << QByteArray("v 1 2\n") << "Too few numbers (2 of 3) in line 1, column 6";
    QTest::newRow("five numbers") << QByteArray("v 1 2 3 4 5\n")
                                  << "Vertex with 5 numbers (expected x y z, with w or r g b) in "
                                     "line 1, column 1";
    QTest::newRow("too many numbers")
        << QByteArray("vn 0 0 1 1\n") << "Too many numbers in line 1, column 10";
    QTest::newRow("bad corner") << QByteArray("v 0 0 0\nf 1 a 1\n")
                                << "Bad face corner 'a' in line 2, column 5";
    QTest::newRow("corner with a fraction")
        << QByteArray("v 0 0 0\nf 1 1.5 1\n") << "Bad face corner '1.5' in line 2, column 5";
    QTest::newRow("face without corners")
        << QByteArray("v 0 0 0\nf\n") << "'f' without values in line 2, column 2";
    QTest::newRow("continued line")
        << QByteArray("v 0 \\\n0 x\n") << "Bad number 'x' in line 1, column 8";
    QTest::newRow("UTF-16 with byte order mark")
        << QByteArray::fromHex("fffe76002000300020003000")
        << "The file is UTF-16 text; OBJ files are read as UTF-8 or ASCII (save it again in one "
           "of those)";
}

void TestObjReader::errors()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, error);
    const MeshReadResult result = readObj(write(QStringLiteral("faulty.obj"), contents));
    QCOMPARE(result.error, error);
    // A failed read leaves the mesh as it was.
    Mesh mesh;
    mesh.setGeometry({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, QList<QVector3D>(3)});
    QCOMPARE(mesh.apply(readObj(dir.filePath(QStringLiteral("faulty.obj"))), QString()), 1);
    QCOMPARE(mesh.vertices.size(), 3);
}

void TestObjReader::vertexColours()
{
    // Colours as some writers put them after the position; a vertex without one is white, and
    // "v x y z w" carries a weight, no colour.
    const MeshReadResult result =
        readObj(write(QStringLiteral("colours.obj"),
                      "v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0 0 0.5 1\nv 1 1 0 1\nf 1 2 3\nf 2 4 3\n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.colors,
             (QList<QVector3D>{{1, 0, 0}, {1, 1, 1}, {0, 0.5f, 1}, {1, 1, 1}}));
    QCOMPARE(result.geometry.vertices[3], QVector3D(1, 1, 0));
}

void TestObjReader::seamsSplitVerticesButNotTheSurface()
{
    // A fold of two triangles along the edge 2-3; the texture is cut along that edge, so its two
    // corners are one vertex on each side of the seam.
    const QByteArray positions = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n";
    const QByteArray plain = positions + "f 1 2 3\nf 1 3 4\nf 4 5 1\n";
    const QByteArray seam = positions + "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\nvt 0.2 0.2\n"
                                        "f 1/1 2/2 3/3\nf 1/6 3/3 4/4\nf 4/5 5/5 1/6\n";
    const MeshReadResult split = readObj(write(QStringLiteral("seam.obj"), seam));
    QVERIFY2(split.ok(), qPrintable(split.error));
    const MeshGeometry &geometry = split.geometry;
    // Position 0 has three pairs (vt 1, 6), position 3 two (vt 4, 5): two more vertices.
    QCOMPARE(geometry.vertices.size(), 7);
    QCOMPARE(geometry.positionIds, (QList<int>{0, 1, 2, 3, 4, 0, 3}));
    QCOMPARE(geometry.indices, (QList<int>{0, 1, 2, 5, 2, 3, 6, 4, 5}));
    QCOMPARE(geometry.texCoords[0], QVector2D(0, 0));
    QCOMPARE(geometry.texCoords[5], QVector2D(0.2f, 0.2f));
    QCOMPARE(geometry.texCoords[6], QVector2D(0.5f, 0.5f));
    QCOMPARE(geometry.vertices[5], geometry.vertices[0]);

    // The surface behind the seam is the one without it: the same normals and enhancement at
    // every position.
    Mesh withSeam, without;
    withSeam.setGeometry(MeshGeometry(split.geometry));
    QCOMPARE(without.apply(readObj(write(QStringLiteral("plain.obj"), plain)), QString()), 0);
    for (Mesh *mesh : {&withSeam, &without})
        mesh->enhance(1, 40, 2);
    for (qsizetype v = 0; v < withSeam.vertices.size(); ++v) {
        const int position = geometry.positionIds[v];
        QCOMPARE(withSeam.normals[v], without.normals[position]);
        QCOMPARE(withSeam.enhancementFactors[v], without.enhancementFactors[position]);
    }
    QCOMPARE(withSeam.neighbours.of(0), without.neighbours.of(0));
}

void TestObjReader::materialsFromSeveralLibraries()
{
    QImage texture(2, 2, QImage::Format_RGB32);
    texture.fill(Qt::red);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("materials"))));
    QVERIFY(texture.save(dir.filePath(QStringLiteral("materials/stone face.png"))));
    write(QStringLiteral("materials/first library.mtl"),
          "newmtl stone\nKd 0.5 0.5 0.5\nmap_Kd -s 2 2 1 -o 0 0 stone face.png\n"
          "newmtl ochre\nKd 0.8 0.4 0.1\n");
    write(QStringLiteral("materials/second.mtl"), "newmtl grime\nKd 0.1\n");
    // The second library comes after the faces that use its material; the materials alternate.
    const MeshReadResult result = readObj(write(
        QStringLiteral("materials/tablet.obj"),
        "mtllib first library.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
        "f 1 2 3\nusemtl stone\nf 1/1 2/2 3/3\nusemtl grime\nf 2 4 3\nusemtl stone\n"
        "f 2/2 4/1 3/3\nusemtl ochre\nf 1 2 4\nmtllib second.mtl\n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings,
             QStringList{"Texture options ignored (-s 2 2 1) in 'first library.mtl' line 3, "
                         "column 1"});
    const MeshGeometry &geometry = result.geometry;
    QCOMPARE(geometry.materials.size(), 4);
    QCOMPARE(geometry.materials[0].name, QStringLiteral("stone"));
    QCOMPARE(
        geometry.materials[0].textureFile,
        QFileInfo(dir.filePath(QStringLiteral("materials/stone face.png"))).absoluteFilePath());
    QCOMPARE(geometry.materials[0].baseColor, QVector3D(1, 1, 1)); // the texture as it is
    QCOMPARE(geometry.materials[1].name, QStringLiteral("grime"));
    QCOMPARE(geometry.materials[1].baseColor, QVector3D(0.1f, 0.1f, 0.1f));
    QCOMPARE(geometry.materials[2].baseColor, QVector3D(0.8f, 0.4f, 0.1f));
    QVERIFY(!geometry.materials[3].hasTexture()); // faces before any "usemtl"
    // Each material's triangles are one range, in the order the materials first come.
    QCOMPARE(geometry.materialRanges,
             (QList<MaterialRange>{{0, 1, 3}, {1, 2, 0}, {3, 1, 1}, {4, 1, 2}}));
    const int stoneSecond = 2; // the triangle 2 4 3 of "stone"
    QCOMPARE(geometry.vertices[geometry.indices[3 * stoneSecond + 1]], QVector3D(1, 1, 0));

    Mesh mesh;
    QCOMPARE(mesh.apply(MeshReadResult(result), QString()), 0);
    QCOMPARE(mesh.materials[0].texture.pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(mesh.materials[1].texture.isNull());
}

void TestObjReader::texturePaths_data()
{
    QTest::addColumn<QString>("written"); // the name after map_Kd
    QTest::addColumn<QString>("file");    // where the texture lies, beside the MTL file
    QTest::newRow("Windows folders") << R"(.\textures\Bark.jpg)"
                                     << "textures/Bark.jpg";
    QTest::newRow("another letter case") << "textures/BARK.JPG"
                                         << "textures/bark.jpg";
    QTest::newRow("the exporter's own disk") << R"(C:\Users\scan\project\bark.jpg)"
                                             << "bark.jpg";
    QTest::newRow("spaces") << "bark  of oak.jpg"
                            << "bark  of oak.jpg";
}

void TestObjReader::texturePaths()
{
    QFETCH(QString, written);
    QFETCH(QString, file);
    QTemporaryDir folder;
    QDir().mkpath(QFileInfo(folder.filePath(file)).path());
    writeFixtureFile(folder.filePath(file), "not decoded here");
    writeFixtureFile(folder.filePath(QStringLiteral("bark.mtl")),
                     "newmtl bark\nmap_Kd " + written.toUtf8() + "\n");
    const MeshReadResult result = readObj(
        writeFixtureFile(folder.filePath(QStringLiteral("tree.obj")),
                         "mtllib bark.mtl\nusemtl bark\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings, QStringList());
    QCOMPARE(QFileInfo(result.geometry.materials.value(0).textureFile).canonicalFilePath(),
             QFileInfo(folder.filePath(file)).canonicalFilePath());
}

void TestObjReader::missingLibrariesAndTextures_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("materials");
    QTest::newRow("no library") << QByteArray()
                                << QStringList{"Material library 'lib.mtl' not found"} << 0;
    QTest::newRow("no texture") << QByteArray("newmtl wood\nKd 0.5 0.25 0\nmap_Kd wood.jpg\n")
                                << QStringList{"Texture 'wood.jpg' of material 'wood' not found"}
                                << 1;
    QTest::newRow("material not in the library")
        << QByteArray("newmtl stone\nKd 1 1 1\n")
        << QStringList{"Material 'wood' not defined (used in line 2)"} << 0;
    QTest::newRow("colour not understood")
        << QByteArray("newmtl wood\nKd spectral wood.rfl\n")
        << QStringList{"Colour 'spectral' not understood in 'lib.mtl' line 2, column 4"} << 1;
}

void TestObjReader::missingLibrariesAndTextures()
{
    QFETCH(QByteArray, library);
    QFETCH(QStringList, warnings);
    QFETCH(int, materials);
    QTemporaryDir folder;
    if (!library.isEmpty())
        writeFixtureFile(folder.filePath(QStringLiteral("lib.mtl")), library);
    const MeshReadResult result = readObj(
        writeFixtureFile(folder.filePath(QStringLiteral("box.obj")),
                         "mtllib lib.mtl\nusemtl wood\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings, warnings);
    QCOMPARE(result.geometry.materials.size(), materials);
    // A texture that is missing leaves its material's own colour.
    if (materials > 0)
        QCOMPARE(result.geometry.materials[0].baseColor,
                 library.contains("spectral") ? QVector3D(1, 1, 1) : QVector3D(0.5f, 0.25f, 0));
}

void TestObjReader::pointCloudTakesItsNormals()
{
    const MeshReadResult result = readObj(write(
        QStringLiteral("cloud.obj"), "vn 0 0 1\nv 0 0 0\nvn 0 1 0\nv 1 0 0\nvn 1 0 0\nv 0 1 0\n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.geometry.isPointCloud());
    Mesh mesh;
    mesh.setGeometry(MeshGeometry(result.geometry));
    QCOMPARE(mesh.normals, (QList<QVector3D>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
    QCOMPARE(mesh.enhancementFactors, QList<float>(3, 1.0f));
}

void TestObjReader::partsReadAsTheWhole_data()
{
    QTest::addColumn<QByteArray>("contents");
    write(QStringLiteral("parts/first.mtl"),
          "newmtl red\nKd 1 0 0\nnewmtl stone\nmap_Kd missing.png\n");
    write(QStringLiteral("parts/second.mtl"), "newmtl green\nKd 0 1 0\n");
    QTest::newRow("relative corners, materials, seams, skipped and unknown statements")
        << QByteArray("mtllib first.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\n"
                      "f -3/-2 -2/-1 -1/-1\nusemtl red\nv 0 1 0\nvt 0 1\nf 1/1 3/-1 -1/3\n"
                      "usemtl stone\nf 1/2 2/2 4/3 3/1\nmtllib second.mtl\nusemtl green\n"
                      "f -4 -3 -2\nl 1 2\np 1\nusemtl red\nbevel 1\nf 1 2 9\nf 1/1 2/9 3\n"
                      "curv 2\nusemtl undefined\nf 2 -1 3\n");
    QTest::newRow("colours first in a later part")
        << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 0 1 0 0\nf 2 4 3\nv 2 2 0\n");
    QTest::newRow("point cloud with normals")
        << QByteArray("v 0 0 0\nvn 0 0 1\nv 1 0 0\nvn 0 1 0\nv 0 1 0\nvn 1 0 0\n");
    QTest::newRow("normals before a later face")
        << QByteArray("v 0 0 0\nvn 0 0 1\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nf 1 2 3\nvn 0 1 0\n");
    QTest::newRow("CR LF, continued lines, no last line end")
        << QByteArray("v 0 0 0\r\nv 1 \\\r\n0 0\r\nv 0 1 0\r\nf 1 \\\n2 \\\r\n3\r\n"
                      "# done \\\nf -1 -2 -3\r\nf 1 2 -1");
    QTest::newRow("errors in two parts") << QByteArray("v 0 0 0\nv 1 x 0\nv 0 1 0\nv 1 2\n");
    QTest::newRow("error in a later part")
        << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 \\\n2 a\n");
    QTest::newRow("error in the last line") << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf");
}

void TestObjReader::partsReadAsTheWhole()
{
    QFETCH(QByteArray, contents);
    const QString file = write(QStringLiteral("parts/parts.obj"), contents);
    const MeshReadResult whole = readObj(file);
    const auto compare = [&](const MeshReadResult &parts) {
        QCOMPARE(parts.error, whole.error);
        QCOMPARE(parts.warnings, whole.warnings);
        const MeshGeometry &a = parts.geometry, &b = whole.geometry;
        QCOMPARE(a.vertices, b.vertices);
        QCOMPARE(a.colors, b.colors);
        QCOMPARE(a.indices, b.indices);
        QCOMPARE(a.texCoords, b.texCoords);
        QCOMPARE(a.positionIds, b.positionIds);
        QCOMPARE(a.normals, b.normals);
        QCOMPARE(a.materialRanges, b.materialRanges);
        QCOMPARE(a.materials.size(), b.materials.size());
        for (qsizetype m = 0; m < a.materials.size(); ++m) {
            QCOMPARE(a.materials[m].name, b.materials[m].name);
            QCOMPARE(a.materials[m].baseColor, b.materials[m].baseColor);
            QCOMPARE(a.materials[m].textureFile, b.materials[m].textureFile);
        }
    };
    // Split after every byte, alone and all at once: the parts start at the lines that follow.
    QList<qint64> everyByte;
    for (qint64 offset = 1; offset < contents.size(); ++offset) {
        everyByte << offset;
        compare(readObjInParts(file, {offset}));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("split at byte %1").arg(offset)));
    }
    compare(readObjInParts(file, everyByte));
}

void TestObjReader::realFiles_data()
{
    // Counts as the files imply them: a vertex per position and per further pair of position
    // and texture coordinates at it; a triangle per polygon corner beyond two.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("warnings");
    const QString obj = QStringLiteral("debian-assimp-testmodels/obj/");
    QTest::newRow("many vertices") << obj + "WusonOBJ.obj" << 2117 << 3732 << 0;
    QTest::newRow("line of 946 corners") << obj + "box_longline.obj" << 8 << 944 << 0;
    QTest::newRow("material with spaces") << obj + "box_mat_with_spaces.obj" << 8 << 12 << 0;
    QTest::newRow("no last line end") << obj + "box_without_lineending.obj" << 8 << 12 << 0;
    QTest::newRow("concave polygon fanned") << obj + "concave_polygon.obj" << 64 << 64 << 0;
    QTest::newRow("CR LF, library missing") << obj + "cube_mtllib_after_g.obj" << 8 << 12 << 1;
    QTest::newRow("material switching") << obj + "cube_usemtl.obj" << 8 << 12 << 1;
    QTest::newRow("vertex colours") << obj + "cube_with_vertexcolors.obj" << 8 << 12 << 0;
    QTest::newRow("empty material name") << obj + "empty_mat.obj" << 130 << 256 << 0;
    QTest::newRow("spaces everywhere") << obj + "multiple_spaces.obj" << 4 << 1 << 0;
    QTest::newRow("point cloud") << obj + "point_cloud.obj" << 3 << 0 << 0;
    QTest::newRow("seams") << obj + "regr01.obj" << 2552 << 2710 << 0;
    QTest::newRow("groups") << obj + "regr_3429812.obj" << 4 << 4 << 0;
    QTest::newRow("spider") << obj + "spider.obj" << 922 << 1368 << 0;
    QTest::newRow("lines only") << obj + "testline.obj" << 8 << 0 << 1;
    QTest::newRow("points, lines and faces") << obj + "testmixed.obj" << 8 << 12 << 2;
    const QString nfdi = QStringLiteral("nfdi4culture-mesh/obj/");
    QTest::newRow("Blender cube") << nfdi + "cube-obj-1.0-unmodified-unknown/"
                                            "cube-obj-1.0-unmodified-unknown.obj"
                                  << 14 << 12 << 0;
    QTest::newRow("Blender cube without its library")
        << nfdi + "cube-obj-1.0-linked_mtl_file_deleted-invalid/"
                  "cube-obj-1.0-linked_mtl_file_deleted-invalid.obj"
        << 14 << 12 << 1;
    QTest::newRow("empty") << nfdi + "minimal-obj-1.0-unmodified-unknown/"
                                     "minimal-obj-1.0-unmodified-unknown.obj"
                           << 0 << 0 << 0;
}

void TestObjReader::realFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(int, vertices);
    QFETCH(int, triangles);
    QFETCH(int, warnings);
    const MeshReadResult result = readObj(sharedTestFile(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings.size(), warnings);
    const MeshGeometry &geometry = result.geometry;
    QCOMPARE(geometry.vertices.size(), vertices);
    QCOMPARE(geometry.colors.size(), vertices);
    QCOMPARE(geometry.indices.size(), 3 * triangles);
    QVERIFY(geometry.texCoords.isEmpty() || geometry.texCoords.size() == vertices);
    QVERIFY(std::all_of(geometry.indices.cbegin(), geometry.indices.cend(),
                        [vertices](int index) { return index >= 0 && index < vertices; }));
    qsizetype covered = 0;
    for (const MaterialRange &range : geometry.materialRanges)
        covered += range.triangleCount;
    QCOMPARE(covered, geometry.materials.isEmpty() ? 0 : triangles);
}

void TestObjReader::faultyRealFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("UTF-16") << "debian-assimp-testmodels/obj/box_UTF16BE.obj"
                            << "The file is UTF-16 text; OBJ files are read as UTF-8 or ASCII "
                               "(save it again in one of those)";
    QTest::newRow("plus sign inside a number") << "debian-assimp-testmodels/obj/number_formats.obj"
                                               << "Bad number '3.1+e2' in line 11, column 14";
}

void TestObjReader::faultyRealFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(QString, error);
    QCOMPARE(readObj(sharedTestFile(file)).error, error);
}

void TestObjReader::realTexturesWithWindowsPaths()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    Mesh mesh;
    QCOMPARE(mesh.apply(
                 readObj(sharedTestFile(QStringLiteral("debian-assimp-testmodels/obj/spider.obj"))),
                 QString()),
             0);
    QCOMPARE(mesh.materials.size(), 4); // of the five in its library
    for (const MeshMaterial &material : std::as_const(mesh.materials))
        QVERIFY2(!material.texture.isNull(), qPrintable(material.name));
}

QTEST_GUILESS_MAIN(TestObjReader)
#include "tst_objreader.moc"

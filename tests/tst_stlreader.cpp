// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/mesh.h"
#include "mesh/stl/stlreader.h"
#include "testdata.h"

#include <QDataStream>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QVector3D white(1, 1, 1);
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The twelve triangles of the cube [0, 2]^3, wound counter-clockwise seen from outside.
QList<QVector3D> cubeCorners()
{
    const QVector3D p[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                            {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
    const int triangles[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    QList<QVector3D> corners;
    for (const auto &t : triangles)
        corners << p[t[0]] << p[t[1]] << p[t[2]];
    return corners;
}

// A binary STL: the header padded with zero bytes to 80, the count, one record per three corners
// with the given stored normals (zero where none is given), then `trailing`.
QByteArray binaryStl(const QByteArray &header, qint32 count, const QList<QVector3D> &corners,
                     const QList<QVector3D> &storedNormals = {}, const QByteArray &trailing = {})
{
    QByteArray bytes = header.leftJustified(80, '\0', true);
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << count;
    for (qsizetype t = 0; t < corners.size() / 3; ++t) {
        const QVector3D normal = storedNormals.value(t);
        out << normal.x() << normal.y() << normal.z();
        for (qsizetype k = 3 * t; k < 3 * t + 3; ++k)
            out << corners[k].x() << corners[k].y() << corners[k].z();
        out << quint16(0);
    }
    return bytes + trailing;
}

QList<QVector3D> triangle(float z)
{
    return {{0, 0, z}, {1, 0, z}, {0, 1, z}};
}

// One facet of triangle(z) as text, on seven lines.
QByteArray facetText(float z)
{
    const QByteArray height = QByteArray::number(z);
    return "  facet normal 0 0 1\n    outer loop\n      vertex 0 0 " + height +
           "\n      vertex 1 0 " + height + "\n      vertex 0 1 " + height +
           "\n    endloop\n  endfacet\n";
}

// A facet whose three vertex lines are given, on lines first to first + 6 of its file.
QByteArray facetWithVertices(const QByteArray &vertexLines)
{
    return "facet normal 0 0 1\nouter loop\n" + vertexLines + "endloop\nendfacet\n";
}

QString writeFixture(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("fixture.stl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

bool isFinite(const QVector3D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Every corner its own white vertex, numbered in file order.
void verifySeparateWhiteTriangles(const MeshGeometry &geometry)
{
    const qsizetype count = geometry.vertices.size();
    QCOMPARE(count % 3, 0);
    QCOMPARE(geometry.indices.size(), count);
    for (qsizetype i = 0; i < count; ++i)
        QCOMPARE(geometry.indices[i], int(i));
    QCOMPARE(geometry.colors, QList<QVector3D>(count, white));
}

// Reads `bytes` as an STL file and checks the outcome: an error containing every errorPart, or the
// expected corners with warnings containing every warningPart (none when the list is empty).
void verifyRead(const QByteArray &bytes, const QList<QVector3D> &corners,
                const QStringList &warningParts, const QStringList &errorParts)
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const MeshReadResult result = readStl(writeFixture(dir, bytes));
    if (!errorParts.isEmpty()) {
        QVERIFY2(!result.ok(), "read succeeded where an error was expected");
        for (const QString &part : errorParts)
            QVERIFY2(result.error.contains(part), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices, corners);
    verifySeparateWhiteTriangles(result.geometry);
    const QString warnings = result.warnings.join(QLatin1Char('\n'));
    if (warningParts.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    for (const QString &part : warningParts)
        QVERIFY2(warnings.contains(part), qPrintable(warnings));
}

QList<QList<int>> neighbourLists(const Mesh &mesh)
{
    QList<QList<int>> lists;
    for (qsizetype v = 0; v < mesh.neighbours.vertexCount(); ++v)
        lists << mesh.neighbours.of(v);
    return lists;
}

void verifySameMesh(const Mesh &after, const Mesh &before)
{
    QCOMPARE(after.vertices, before.vertices);
    QCOMPARE(after.indices, before.indices);
    QCOMPARE(after.normals, before.normals);
    QCOMPARE(after.colors, before.colors);
    QCOMPARE(after.enhancementFactors, before.enhancementFactors);
    QCOMPARE(neighbourLists(after), neighbourLists(before));
    QCOMPARE(after.center, before.center);
}

// A mesh with geometry and every derived list built, to see that a failed read keeps all of it.
void loadCube(Mesh &mesh, const QTemporaryDir &dir)
{
    QCOMPARE(mesh.loadStl(writeFixture(dir, binaryStl("cube", 12, cubeCorners()))), 0);
    mesh.computeNeighbours();
    QCOMPARE(mesh.vertices.size(), 36);
}

} // namespace

class TestStlReader : public QObject
{
    Q_OBJECT
private slots:
    void cubeIgnoresStoredNormals();
    void binary_data();
    void binary();
    void ascii_data();
    void ascii();
    void asciiNumbers_data();
    void asciiNumbers();
    void shortFiles_data();
    void shortFiles();
    void failedReadLeavesMeshIntact_data();
    void failedReadLeavesMeshIntact();

    void binaryFilesWithSolidHeaders_data();
    void binaryFilesWithSolidHeaders();
    void textAndBinaryTwinsAgree_data();
    void textAndBinaryTwinsAgree();
    void brokenRealFiles_data();
    void brokenRealFiles();
};

void TestStlReader::cubeIgnoresStoredNormals()
{
    const QList<QVector3D> corners = cubeCorners();
    // Zero, pointing inwards, or unrelated: none of them may matter.
    QList<QVector3D> storedNormals;
    for (int t = 0; t < 12; ++t)
        storedNormals << (t % 3 == 0   ? QVector3D()
                          : t % 3 == 1 ? -QVector3D::normal(corners[3 * t], corners[3 * t + 1],
                                                            corners[3 * t + 2])
                                       : QVector3D(0, 7, 0));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Mesh mesh;
    QCOMPARE(mesh.loadStl(writeFixture(dir, binaryStl("solid cube", 12, corners, storedNormals))),
             0);

    QCOMPARE(mesh.vertices, corners);
    QCOMPARE(mesh.triangleCount(), 12);
    verifySeparateWhiteTriangles({mesh.vertices, mesh.indices, mesh.colors});
    QCOMPARE(mesh.normals.size(), 36);
    for (int v = 0; v < 36; ++v) {
        const int t = v - v % 3;
        QCOMPARE(mesh.normals[v], QVector3D::normal(corners[t], corners[t + 1], corners[t + 2]));
    }
}

void TestStlReader::binary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QVector3D>>("corners");
    QTest::addColumn<QStringList>("warningParts");
    QTest::addColumn<QStringList>("errorParts");

    const QList<QVector3D> cube = cubeCorners();
    const QList<QVector3D> five = cube.mid(0, 15);
    // Five and a half records: the half one is not read.
    const QByteArray truncated = binaryStl("header", 12, cube.mid(0, 18)).chopped(25);
    const QByteArray truncatedSolid = binaryStl("solid cube", 12, cube.mid(0, 18)).chopped(25);

    QTest::newRow("count 0") << binaryStl("", 0, {}) << QList<QVector3D>() << QStringList()
                             << QStringList();
    QTest::newRow("all header bytes set")
        << binaryStl(QByteArray(80, '\xff'), 12, cube) << cube << QStringList() << QStringList();
    QTest::newRow("trailing bytes ignored") << binaryStl("cube", 12, cube, {}, QByteArray(49, 'x'))
                                            << cube << QStringList() << QStringList();
    QTest::newRow("'solid' header, one trailing byte")
        << binaryStl("solid cube", 12, cube, {}, "\n") << cube << QStringList() << QStringList();
    QTest::newRow("'solid' header padded with spaces")
        << binaryStl(QByteArray("solid cube").leftJustified(80, ' '), 12, cube) << cube
        << QStringList() << QStringList();
    QTest::newRow("count beyond the data")
        << truncated << five << QStringList{"12 triangles", "only 5"} << QStringList();
    QTest::newRow("count beyond the data, 'solid' header")
        << truncatedSolid << five << QStringList{"12 triangles", "only 5"} << QStringList();
    QTest::newRow("huge count without data")
        << binaryStl("header", std::numeric_limits<qint32>::max(), {}, {}, QByteArray(49, '\0'))
        << QList<QVector3D>() << QStringList() << QStringList{"2147483647", "none"};
    // Without a zero byte in its first 84 and holding fewer records than it announces, it is
    // first taken for text.
    const QByteArray paddedSolid = QByteArray("solid cube").leftJustified(80, ' ');
    QTest::newRow("'solid' header padded with spaces, count beyond the data")
        << binaryStl(paddedSolid, 0x01020304, cube) << cube
        << QStringList{"Begins with 'solid' but is no text STL (",
                       "16909060 triangles but the file holds only 12"}
        << QStringList();
    // Compressed data taken for a truncated binary STL: refused, not a mesh of nonsense.
    QByteArray image("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    for (quint32 state = 12345; image.size() < 2000;) {
        state = state * 1664525u + 1013904223u;
        image += char(state >> 24);
    }
    QTest::newRow("an image") << image << QList<QVector3D>() << QStringList()
                              << QStringList{"No STL file"};
    QTest::newRow("negative count") << binaryStl("header", -3, cube.mid(0, 6)) << QList<QVector3D>()
                                    << QStringList{"-3 triangles"} << QStringList();

    QList<QVector3D> withNan = triangle(0) + triangle(1) + triangle(2) + triangle(3);
    withNan[4].setY(notANumber);
    withNan[9].setZ(std::numeric_limits<float>::infinity());
    QTest::newRow("triangles with non-finite corners left out")
        << binaryStl("header", 4, withNan) << triangle(0) + triangle(2)
        << QStringList{"Triangles skipped (a corner is not a finite number): 2"} << QStringList();
}

void TestStlReader::binary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QVector3D>, corners);
    QFETCH(QStringList, warningParts);
    QFETCH(QStringList, errorParts);
    verifyRead(bytes, corners, warningParts, errorParts);
}

void TestStlReader::ascii_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QVector3D>>("corners");
    QTest::addColumn<QStringList>("warningParts");
    QTest::addColumn<QStringList>("errorParts");

    const QByteArray one = "solid one\n" + facetText(0) + "endsolid one\n";
    const QByteArray two = "solid two\n" + facetText(0) + facetText(1) + "endsolid two\n";
    const QList<QVector3D> first = triangle(0), both = triangle(0) + triangle(1);
    const QStringList none;
    const QByteArray vertex = "vertex 0 0 0\n";

    QTest::newRow("two facets") << two << both << none << none;
    QTest::newRow("several solids, one of them empty")
        << "solid a\n" + facetText(0) + "endsolid a\nsolid\nendsolid\nsolid c\n" + facetText(1) +
               "endsolid c\n"
        << both << none << none;
    QTest::newRow("CRLF line ends")
        << QByteArray(two).replace("\n", "\r\n") << both << none << none;
    QTest::newRow("white space before 'solid' and around words")
        << " \r\n\t solid  two \n" + QByteArray(two).mid(10).replace(" ", " \t ") << both << none
        << none;
    QTest::newRow("blank lines") << QByteArray(two).replace("\n", "\n \n\n") << both << none
                                 << none;
    QTest::newRow("keywords in capitals") << two.toUpper() << both << none << none;
    QTest::newRow("no line end after 'endsolid'") << one.chopped(1) << first << none << none;
    QTest::newRow("stored normal not read as numbers")
        << QByteArray(one).replace("facet normal 0 0 1", "facet normal -1.#IND 0 nan") << first
        << none << none;
    QTest::newRow("stored normal without values")
        << QByteArray(one).replace("facet normal 0 0 1", "facet normal") << first << none << none;
    QTest::newRow("facet without 'normal'")
        << QByteArray(one).replace("facet normal 0 0 1", "facet") << first << none << none;
    // Read as binary, such a file gave coordinates of 1e+34.
    QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + two << both << none << none;
    QTest::newRow("byte order mark and CRLF")
        << "\xEF\xBB\xBF" + QByteArray(two).replace("\n", "\r\n") << both << none << none;

    QTest::newRow("ends without 'endsolid'")
        << "solid two\n" + facetText(0) + facetText(1).left(55) << first
        << QStringList{"line 11", "'endsolid'", "1 complete"} << none;
    QTest::newRow("ends before a complete facet")
        << "solid two\n" + facetText(0).chopped(11) << QList<QVector3D>() << none
        << QStringList{"line 7", "'endsolid'", "no complete triangle"};

    const auto withVertices = [](const QByteArray &lines) {
        return "solid bad\n" + facetWithVertices(lines) + "endsolid bad\n";
    };
    QTest::newRow("word for a number")
        << withVertices("vertex 0 0 0\nvertex 1 0 0\nvertex 0 0 blah\n") << QList<QVector3D>()
        << none << QStringList{"Line 6", "'blah'"};
    QTest::newRow("number with a unit")
        << withVertices("vertex 0 0 0\nvertex 1.5mm 0 0\nvertex 0 1 0\n") << QList<QVector3D>()
        << none << QStringList{"Line 5", "'1.5mm'"};
    QTest::newRow("control character for a number")
        << withVertices("vertex 0 0 0\nvertex 1 0 0\nvertex 0 \x10 1\n") << QList<QVector3D>()
        << none << QStringList{"Line 6", "'\\x10'"};
    QTest::newRow("number too large for a float")
        << withVertices("vertex 0 0 0\nvertex 1e39 0 0\nvertex 0 1 0\n") << QList<QVector3D>()
        << none << QStringList{"Line 5", "'1e39'", "too large"};
    QTest::newRow("two numbers") << withVertices(vertex + vertex + "vertex 0 0\n")
                                 << QList<QVector3D>() << none
                                 << QStringList{"Line 6", "three numbers"};
    QTest::newRow("four numbers") << withVertices(vertex + "vertex 0 0 0 0\n" + vertex)
                                  << QList<QVector3D>() << none
                                  << QStringList{"Line 5", "three numbers"};
    QTest::newRow("four vertices")
        << withVertices(vertex + vertex + vertex + vertex) << QList<QVector3D>() << none
        << QStringList{"Line 7", "more than three vertices"};
    QTest::newRow("two vertices") << withVertices(vertex + vertex) << QList<QVector3D>() << none
                                  << QStringList{"Line 6", "fewer than three vertices"};
    QTest::newRow("text after 'endloop'")
        << QByteArray(one).replace("endloop\n", "endloop foo\n") << QList<QVector3D>() << none
        << QStringList{"Line 7", "after 'endloop'"};
    QTest::newRow("'outer loop' missing")
        << QByteArray(one).replace("    outer loop\n", "") << QList<QVector3D>() << none
        << QStringList{"Line 3", "'outer loop'"};
    QTest::newRow("text after the last solid")
        << one + "garbage\n"
        << QList<QVector3D>() << none << QStringList{"Line 10", "expected 'solid'"};
    QTest::newRow("line without end")
        << "solid long\n" + QByteArray(3 << 20, 'x') << QList<QVector3D>() << none
        << QStringList{"Line 2", "longer than"};
    // Text that is no text STL stays refused: read as binary, its bytes made nonsense triangles.
    const QByteArray objText = "# a mesh of another format\nv 1.160379 4.512684 6.449167\n"
                               "v 22.656172 10.214539 16.869690\nv 4.568314 16.857113 5.619617\n"
                               "f 1 2 3\n";
    QTest::newRow("text of another format")
        << objText << QList<QVector3D>() << none << QStringList{"Line 1", "expected 'solid'"};
    QTest::newRow("'solid' text, broken before its first facet")
        << "solid broken\n" + objText + objText << QList<QVector3D>() << none
        << QStringList{"Line 2", "expected 'facet' or 'endsolid'"};
}

void TestStlReader::ascii()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QVector3D>, corners);
    QFETCH(QStringList, warningParts);
    QFETCH(QStringList, errorParts);
    verifyRead(bytes, corners, warningParts, errorParts);
}

void TestStlReader::asciiNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("expected");

    QTest::newRow("decimal fraction") << QByteArray("0.1") << 0.1f;
    QTest::newRow("exponent") << QByteArray("-2.5e+01") << -25.0f;
    QTest::newRow("capital exponent") << QByteArray("1E2") << 100.0f;
    QTest::newRow("plus sign") << QByteArray("+3") << 3.0f;
    QTest::newRow("integer") << QByteArray("42") << 42.0f;
    // Just above the midpoint of 1 and the next float: through double it would round to the
    // midpoint and then down to 1.
    QTest::newRow("rounded once, as float")
        << QByteArray("1.000000059604644775390625001") << std::nextafter(1.0f, 2.0f);
    QTest::newRow("subnormal") << QByteArray("1e-40") << 1e-40f;
    QTest::newRow("below the float range") << QByteArray("-1e-50") << -0.0f;
}

void TestStlReader::asciiNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(float, expected);
    const QByteArray file =
        "solid numbers\n" +
        facetWithVertices("vertex " + text + " 0 0\nvertex 0 1 0\nvertex 0 0 1\n") +
        "endsolid numbers\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const MeshReadResult result = readStl(writeFixture(dir, file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Bit for bit: QCOMPARE on floats forgives the last digits.
    const auto bits = [](float value) {
        return QByteArray(reinterpret_cast<const char *>(&value), sizeof value).toHex();
    };
    QCOMPARE(bits(result.geometry.vertices.value(0).x()), bits(expected));
}

void TestStlReader::shortFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty solid (46 bytes)")
        << QByteArray("solid OpenSCAD_Model\nendsolid OpenSCAD_Model\n") << QString();
    QTest::newRow("empty solid without line end") << QByteArray("solid\nendsolid") << QString();
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("File too short (0 bytes)");
    QTest::newRow("header and half a count")
        << QByteArray(82, '\0') << QStringLiteral("File too short (82 bytes)");
    QTest::newRow("one byte short of a binary header")
        << binaryStl("solid", 0, {}).chopped(1) << QStringLiteral("File too short (83 bytes)");
    QTest::newRow("short text") << QByteArray("not an STL\n")
                                << QStringLiteral("Line 1: expected 'solid'");
    QTest::newRow("'solid' alone") << QByteArray("solid") << QStringLiteral("no complete triangle");
}

void TestStlReader::shortFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    verifyRead(bytes, {}, {}, error.isEmpty() ? QStringList() : QStringList{error});
}

void TestStlReader::failedReadLeavesMeshIntact_data()
{
    QTest::addColumn<QByteArray>("bytes"); // written to the fixture path unless null
    QTest::addColumn<QString>("path");     // relative to a fresh temporary directory

    QTest::newRow("missing file") << QByteArray() << QStringLiteral("missing.stl");
    QTest::newRow("directory") << QByteArray() << QStringLiteral(".");
    QTest::newRow("too short") << QByteArray("") << QStringLiteral("fixture.stl");
    QTest::newRow("malformed text")
        << QByteArray("solid bad\n" +
                      facetWithVertices("vertex 1 2 3\nvertex 1 2 3\nvertex 1 2 blah\n") +
                      facetText(1) + "endsolid bad\n")
        << QStringLiteral("fixture.stl");
    QTest::newRow("count without data")
        << binaryStl("header", 1000, {}) << QStringLiteral("fixture.stl");
}

void TestStlReader::failedReadLeavesMeshIntact()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Mesh mesh;
    loadCube(mesh, dir);
    const Mesh before = mesh;
    if (!bytes.isNull())
        writeFixture(dir, bytes);

    QCOMPARE(mesh.loadStl(dir.filePath(path)), 1);
    verifySameMesh(mesh, before);
}

void TestStlReader::binaryFilesWithSolidHeaders_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("triangles");

    QTest::newRow("Cube") << "numpy-stl/binary_Cube.stl" << 12;
    QTest::newRow("CubeInvalidUnicode") << "numpy-stl/binary_CubeInvalidUnicode.stl" << 12;
    QTest::newRow("HalfDonut, one trailing byte") << "numpy-stl/binary_HalfDonut.stl" << 288;
    QTest::newRow("rear_case") << "numpy-stl/binary_rear_case.stl" << 18808;
    QTest::newRow("import_bin_solid")
        << "debian-openscad-testing-data/scad_3D_features_import_bin_solid.stl" << 46;
}

void TestStlReader::binaryFilesWithSolidHeaders()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(int, triangles);
    const MeshReadResult result = readStl(sharedTestFile(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY2(result.warnings.isEmpty(), qPrintable(result.warnings.join(QLatin1Char('\n'))));
    QCOMPARE(result.geometry.indices.size(), 3 * triangles);
    QVERIFY(
        std::all_of(result.geometry.vertices.cbegin(), result.geometry.vertices.cend(), isFinite));
}

void TestStlReader::textAndBinaryTwinsAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("binary");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<bool>("sameCorners"); // false where the binary copy's bytes were mangled

    const QString npm = QStringLiteral("npm-stl-models/polytopes_");
    QTest::newRow("cube") << npm + "cube.ascii.stl" << npm + "cube.bin.stl" << 12 << true;
    QTest::newRow("unitCube") << npm + "unitCube.ascii.stl" << npm + "unitCube.binary.stl" << 12
                              << true;
    QTest::newRow("tetrahedron") << npm + "tetrahedron.ascii.stl" << npm + "tetrahedron.bin.stl"
                                 << 4 << true;
    QTest::newRow("tetrahedronIrregular") << npm + "tetrahedronIrregular.ascii.stl"
                                          << npm + "tetrahedronIrregular.bin.stl" << 4 << true;
    QTest::newRow("triangle") << npm + "triangle.ascii.stl" << npm + "triangle.bin.stl" << 1
                              << true;
    QTest::newRow("gearwheel") << "npm-stl-models/objects_gearwheel.ascii.stl"
                               << "npm-stl-models/objects_gearwheel.bin.stl" << 2444 << true;
    QTest::newRow("multiWordName") << "npm-stl-models/misc_multiWordName.ascii.stl"
                                   << "npm-stl-models/misc_multiWordName.bin.stl" << 4 << false;
    QTest::newRow("Spider") << "debian-assimp-testmodels/Spider_ascii.stl"
                            << "debian-assimp-testmodels/Spider_binary.stl" << 1368 << true;
    QTest::newRow("HalfDonut, capital keywords") << "numpy-stl/ascii_HalfDonut.stl"
                                                 << "numpy-stl/binary_HalfDonut.stl" << 288 << true;
    QTest::newRow("Cube, CRLF and leading spaces") << "numpy-stl/ascii_Cube.stl"
                                                   << "numpy-stl/binary_Cube.stl" << 12 << true;
    QTest::newRow("import") << "debian-openscad-testing-data/scad_3D_features_import.stl"
                            << "debian-openscad-testing-data/scad_3D_features_import_bin.stl" << 46
                            << true;
}

void TestStlReader::textAndBinaryTwinsAgree()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, text);
    QFETCH(QString, binary);
    QFETCH(int, triangles);
    QFETCH(bool, sameCorners);
    const MeshReadResult fromText = readStl(sharedTestFile(text));
    const MeshReadResult fromBinary = readStl(sharedTestFile(binary));
    QVERIFY2(fromText.ok(), qPrintable(fromText.error));
    QVERIFY2(fromBinary.ok(), qPrintable(fromBinary.error));
    QCOMPARE(fromText.geometry.indices.size(), 3 * triangles);
    QCOMPARE(fromBinary.geometry.indices.size(), 3 * triangles);
    if (!sameCorners)
        return;
    // The text holds the corners with fewer digits than a float carries.
    for (qsizetype i = 0; i < fromText.geometry.vertices.size(); ++i) {
        const QVector3D a = fromText.geometry.vertices[i], b = fromBinary.geometry.vertices[i];
        QVERIFY2((a - b).length() <= 1e-5f * std::max(1.0f, b.length()),
                 qPrintable(QStringLiteral("corner %1 differs").arg(i)));
    }
}

void TestStlReader::brokenRealFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // empty where the file reads with warnings

    const QString openscad = QStringLiteral("debian-openscad-testing-data/");
    QTest::newRow("empty") << openscad + "stl_empty.stl" << QStringLiteral("File too short");
    QTest::newRow("invalid vertex")
        << openscad + "stl_invalidvertex.stl" << QStringLiteral("Line 89: 'blah'");
    QTest::newRow("too many vertices")
        << openscad + "stl_toomanyvertices.stl"
        << QStringLiteral("Line 91: a facet with more than three vertices");
    QTest::newRow("unparseable") << openscad + "stl_unparseable.stl" << QStringLiteral("Line 4:");
    // Binary copies with every byte from 0x80 replaced: coordinates of 1e+28 are no mesh.
    QTest::newRow("mangled colored")
        << "threejs-copy-utf8-mangled/colored.stl" << QStringLiteral("No STL file");
    QTest::newRow("mangled pr2_head_pan")
        << "threejs-copy-utf8-mangled/pr2_head_pan.stl" << QStringLiteral("No STL file");
    // Other files given to the STL reader: a text (once read as 2113 triangles 1.9e+34 mm tall)
    // and an image.
    QTest::newRow("OBJ text") << "debian-assimp-testmodels/obj/spider.obj"
                              << QStringLiteral("Line 1: expected 'solid'");
    QTest::newRow("JPEG image") << "debian-assimp-testmodels/obj/SpiderTex.jpg"
                                << QStringLiteral("No STL file");
}

void TestStlReader::brokenRealFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Mesh mesh;
    loadCube(mesh, dir);
    const Mesh before = mesh;

    MeshReadResult result = readStl(sharedTestFile(file));
    const MeshReadResult copy = result;
    const int status = mesh.apply(std::move(result), file);
    if (!error.isEmpty()) {
        QVERIFY2(copy.error.contains(error), qPrintable(copy.error));
        QCOMPARE(status, 1);
        verifySameMesh(mesh, before);
        return;
    }
    QCOMPARE(status, 0);
    QVERIFY(!copy.warnings.isEmpty());
    verifySeparateWhiteTriangles(copy.geometry);
    QVERIFY(std::all_of(mesh.vertices.cbegin(), mesh.vertices.cend(), isFinite));
    QCOMPARE(mesh.normals.size(), mesh.vertices.size());
}

QTEST_GUILESS_MAIN(TestStlReader)
#include "tst_stlreader.moc"

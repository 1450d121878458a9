// SPDX-License-Identifier: GPL-3.0-or-later
// What a mesh holds after a file was loaded into it, and what the readers tell the user.
#include "files/meshfile.h"
#include "fixturefile.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "testdata.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLoadedMesh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPerVertexListHasTheVertexCount_data();
    void everyPerVertexListHasTheVertexCount();
    void messagesBeginWithACapital_data();
    void messagesBeginWithACapital();

private:
    QTemporaryDir dir;
};

void TestLoadedMesh::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestLoadedMesh::everyPerVertexListHasTheVertexCount_data()
{
    QTest::addColumn<QString>("file"); // in the shared test data, or a fixture written here
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("vertices");

    // A quad and a point of its own, which belongs to no triangle.
    QTest::newRow("PLY fixture")
        << "quad.ply"
        << QByteArray("ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\n"
                      "property float y\nproperty float z\nelement face 1\n"
                      "property list uchar int vertex_indices\nend_header\n"
                      "0 0 0\n1 0 0\n1 1 0\n0 1 0\n5 5 5\n4 0 1 2 3\n")
        << 5;
    QTest::newRow("STL fixture")
        << "triangle.stl"
        << QByteArray("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                      "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n")
        << 3;
    QTest::newRow("bunny") << "stanford-bunny/bun_zipper.ply" << QByteArray() << 35947;
    QTest::newRow("PLY with colours, binary") << "tinyply/sofa.ply" << QByteArray() << 12103;
    QTest::newRow("PLY with triangle strips") << "tinyply/elephant.ply" << QByteArray() << 19753;
    QTest::newRow("raw scan without faces") << "stanford-bunny/bun000.ply" << QByteArray() << 40256;
    QTest::newRow("STL, text") << "debian-assimp-testmodels/Spider_ascii.stl" << QByteArray()
                               << 3 * 1368;
    QTest::newRow("STL, binary") << "debian-assimp-testmodels/Wuson.stl" << QByteArray()
                                 << 3 * 3732;
}

void TestLoadedMesh::everyPerVertexListHasTheVertexCount()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(int, vertices);
    QString path;
    if (contents.isNull()) {
        SKIP_WITHOUT_SHARED_TESTDATA();
        path = sharedTestFile(file);
    } else {
        path = writeFixtureFile(dir.filePath(file), contents);
    }

    // Loaded over a mesh of another size, enhanced with its neighbour lists built.
    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1});
    mesh.enhance(3, 60, 5);
    QCOMPARE(loadMeshFile(mesh, path), 0);
    QCOMPARE(mesh.vertices.size(), vertices);
    QCOMPARE(mesh.normals.size(), vertices);
    QCOMPARE(mesh.colors.size(), vertices);
    QCOMPARE(mesh.enhancementFactors, QList<float>(vertices, 1.0f));
    QVERIFY(mesh.neighbours.vertexCount() == 0 || mesh.neighbours.isBuiltFor(vertices));
    for (const int index : std::as_const(mesh.indices))
        QVERIFY(index >= 0 && index < vertices);
    mesh.enhance(1, 25, 2);
    QVERIFY(mesh.neighbours.isBuiltFor(vertices));
    QCOMPARE(mesh.enhancementFactors.size(), vertices);
}

void TestLoadedMesh::messagesBeginWithACapital_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // null: the file does not exist

    const QByteArray vertices = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                "property float y\nproperty float z\n";
    const QByteArray triangle = "0 0 0\n1 0 0\n0 1 0\n";
    QTest::newRow("missing PLY") << "missing.ply" << QByteArray();
    QTest::newRow("missing STL") << "missing.stl" << QByteArray();
    QTest::newRow("PLY, bad header") << "bad.ply" << QByteArray("ply\nformat ascii 1.0\nbad\n");
    QTest::newRow("PLY, bad number") << "number.ply" << vertices + "end_header\n0 0 x\n";
    QTest::newRow("PLY, skipped faces and a non-finite vertex")
        << "faces.ply"
        << QByteArray(vertices).replace("vertex 3", "vertex 4") +
               "element face 3\nproperty list uchar int vertex_indices\nend_header\n" + triangle +
               "0 0 nan\n3 0 1 9\n3 0 1 2\n3 0 1 3\n";
    QTest::newRow("STL, too short") << "short.stl" << QByteArray("short");
    QTest::newRow("STL, bad text")
        << "text.stl" << QByteArray("solid x\nfacet normal 0 0 1\nouter loop\nvortex 0 0 0\n");
    QTest::newRow("STL, text without its end")
        << "end.stl"
        << QByteArray("solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                      "vertex 0 1 0\nendloop\nendfacet\n");
    const QByteArray header(80, ' ');
    const QByteArray record(50, '\0');
    QTest::newRow("STL, count beyond the data")
        << "count.stl" << header + QByteArray::fromHex("00000100") + record;
    QTest::newRow("STL, negative count")
        << "negative.stl" << header + QByteArray::fromHex("0000ffff") + record;
}

// Errors and warnings reach the user in the window and on the command line alike.
void TestLoadedMesh::messagesBeginWithACapital()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    const QString path =
        contents.isNull() ? dir.filePath(name) : writeFixtureFile(dir.filePath(name), contents);
    const MeshReadResult result = readMeshFile(path);
    QStringList messages = result.warnings;
    if (!result.ok())
        messages << result.error;
    QVERIFY(!messages.isEmpty());
    for (const QString &message : std::as_const(messages))
        QVERIFY2(message.at(0).isUpper(), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestLoadedMesh)
#include "tst_loadedmesh.moc"

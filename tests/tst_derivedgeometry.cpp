// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/mesh.h"
#include "mesh/meshloaders.h"
#include "mesh/parallel.h"
#include "mesh/unitvector.h"
#include "meshfixtures.h"
#include "testdata.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>
#include <mutex>

#include <sched.h>

class TestDerivedGeometry : public QObject
{
    Q_OBJECT
private slots:
    void flatSquareHasUnitNormalsAndDoubledInnerNeighbours();
    void foldShortensTheNormalsAlongTheCrease();
    void runningMeanWeighsEveryTriangleEqually();
    void largeMeshFollowsTriangleOrder();
    void pinnedProcessWorksInAPartForEachOfItsCores();
    void smallTrianglesHaveUnitNormals_data();
    void smallTrianglesHaveUnitNormals();
    void realScanInMetresHasNoZeroNormals();
    void realScanInMetresLightsLikeMillimetres();
    void unusedVertexHasZeroNormalAndNoNeighbours();
    void centreIsSummedInDoublePrecision();
    void emptyMeshHasDefinedCentreAndExtents();
    void nonFiniteVerticesHaveNoPlace();
    void extents_data();
    void extents();
    void isInsideTriangle_data();
    void isInsideTriangle();
    void lightMarkerHasEighteenCorners();
    void failedReadLeavesTheMeshAsItWas();
};

void TestDerivedGeometry::flatSquareHasUnitNormalsAndDoubledInnerNeighbours()
{
    Mesh mesh;
    setUnitSquare(mesh);
    QCOMPARE(mesh.normals.size(), 4);
    for (const QVector3D &n : std::as_const(mesh.normals))
        QCOMPARE(n, QVector3D(0, 0, 1));
    mesh.computeNeighbours();
    QCOMPARE(mesh.neighbours.of(0), QList<int>({1, 2, 2, 3}));
    QCOMPARE(mesh.neighbours.of(1), QList<int>({0, 2}));
    QCOMPARE(mesh.neighbours.of(2), QList<int>({1, 0, 0, 3}));
    QCOMPARE(mesh.neighbours.of(3), QList<int>({2, 0}));

    // A copy of the mesh has lists of its own.
    Mesh copy = mesh;
    mesh.neighbours.clear();
    QVERIFY(copy.neighbours.isBuiltFor(4));
    QCOMPARE(copy.neighbours.of(2), QList<int>({1, 0, 0, 3}));
}

void TestDerivedGeometry::foldShortensTheNormalsAlongTheCrease()
{
    // Two triangles meeting at a right angle along the edge from vertex 0 to vertex 1.
    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}}, {0, 1, 2, 0, 3, 1});
    QCOMPARE(mesh.normals[0].length(), float(std::sqrt(0.5)));
    QCOMPARE(mesh.normals[1].length(), float(std::sqrt(0.5)));
    QCOMPARE(mesh.normals[2], QVector3D(0, 0, 1));
    QCOMPARE(mesh.normals[3], QVector3D(0, 1, 0));
}

void TestDerivedGeometry::runningMeanWeighsEveryTriangleEqually()
{
    // A large and a tiny triangle at vertex 0 count the same, whatever their areas.
    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0.1f}, {0.1f, 0, 0}},
            {0, 1, 2, 0, 3, 4});
    const QVector3D expected = (QVector3D(0, 0, 1) + QVector3D(0, 1, 0)) / 2;
    QVERIFY(qFuzzyCompare(mesh.normals[0], expected));
}

void TestDerivedGeometry::pinnedProcessWorksInAPartForEachOfItsCores()
{
    // Pinned to one core (taskset, a container's cpuset), a thread for each core of the machine
    // would only wait its turn: the work stays in one part.
    cpu_set_t allowed;
    QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    std::mutex counting;
    int pinnedParts = 0;
    forEachPart(1000, 1, [&](qsizetype, qsizetype) {
        const std::lock_guard<std::mutex> lock(counting);
        ++pinnedParts;
    });
    QCOMPARE(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    QCOMPARE(pinnedParts, 1);

    int parts = 0;
    forEachPart(1000, 1, [&](qsizetype, qsizetype) {
        const std::lock_guard<std::mutex> lock(counting);
        ++parts;
    });
    QCOMPARE(parts, std::min(CPU_COUNT(&allowed), 1000));
}

void TestDerivedGeometry::largeMeshFollowsTriangleOrder()
{
    // Large meshes are worked on in parallel; every vertex must still average its triangles, and
    // list its neighbours, in index order, including triangles that repeat a corner; and the
    // farthest vertex from the centre counts wherever the split puts it.
    QRandomGenerator random(7);
    QList<QVector3D> vertices;
    for (int v = 0; v < 50000; ++v)
        vertices << QVector3D(random.bounded(100.0), random.bounded(100.0), random.bounded(100.0));
    QList<int> indices;
    for (int t = 0; t < 400000; ++t) {
        const int a = random.bounded(50000);
        indices << a << (t % 97 == 0 ? a : random.bounded(50000)) << random.bounded(50000);
    }
    vertices[31234] = QVector3D(-300, 0, 0);
    Mesh mesh;
    setMesh(mesh, vertices, indices);
    QCOMPARE(mesh.boundingRadius, float(preciseLength(vertices[31234] - mesh.center)));

    QList<QVector3D> expected(vertices.size());
    QList<int> counts(vertices.size());
    for (int t = 0; t < indices.size(); t += 3) {
        const int corners[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const QVector3D f =
            unitNormal(vertices[corners[0]], vertices[corners[1]], vertices[corners[2]]);
        for (const int k : corners)
            expected[k] = (expected[k] * float(counts[k]) + f) / float(counts[k] + 1);
        for (const int k : corners)
            ++counts[k];
    }
    QVERIFY(mesh.normals == expected);

    QList<QList<int>> lists(vertices.size());
    for (int t = 0; t < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        lists[a] << b << c;
        lists[b] << a << c;
        lists[c] << b << a;
    }
    mesh.computeNeighbours();
    QVERIFY(mesh.neighbours.isBuiltFor(vertices.size()));
    for (int v = 0; v < vertices.size(); ++v)
        QVERIFY2(mesh.neighbours.of(v) == lists[v], qPrintable(QStringLiteral("vertex %1").arg(v)));
}

// The same fold in millimetres and scaled down: a scan stored in metres must light like the same
// scan in millimetres, whatever the size of its triangles.
void TestDerivedGeometry::smallTrianglesHaveUnitNormals_data()
{
    QTest::addColumn<float>("scale");
    QTest::newRow("millimetres") << 1.0f;
    QTest::newRow("legs of 0.003") << 0.003f;
    QTest::newRow("metres") << 0.001f;
    QTest::newRow("legs of 1e-12") << 1e-12f;
}

void TestDerivedGeometry::smallTrianglesHaveUnitNormals()
{
    QFETCH(float, scale);
    const QList<QVector3D> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    QList<QVector3D> scaled;
    for (const QVector3D &corner : corners)
        scaled << corner * scale;
    Mesh reference, mesh;
    setMesh(reference, corners, {0, 1, 2, 0, 2, 3});
    setMesh(mesh, scaled, {0, 1, 2, 0, 2, 3});
    for (qsizetype v = 0; v < corners.size(); ++v) {
        QVERIFY2(qFuzzyCompare(mesh.normals[v], reference.normals[v]),
                 qPrintable(QStringLiteral("vertex %1").arg(v)));
    }
    QVERIFY(qFuzzyCompare(mesh.normals[1].length(), 1.0f));
}

// The Stanford bunny is stored in metres, 0.15 tall: Qt's own normalisation left it unlit.
void TestDerivedGeometry::realScanInMetresHasNoZeroNormals()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    Mesh mesh;
    QCOMPARE(loadPly(mesh, sharedTestFile(QStringLiteral("stanford-bunny/bun_zipper.ply"))), 0);
    QCOMPARE(mesh.vertices.size(), 35947);
    // 1113 of its vertices belong to no triangle and keep the zero normal.
    QList<bool> used(mesh.vertices.size());
    for (const int index : std::as_const(mesh.indices))
        used[index] = true;
    int zero = 0, unused = 0;
    for (qsizetype v = 0; v < mesh.vertices.size(); ++v) {
        unused += !used[v];
        zero += used[v] && mesh.normals[v].isNull();
    }
    QCOMPARE(unused, 1113);
    QCOMPARE(zero, 0);
}

void TestDerivedGeometry::realScanInMetresLightsLikeMillimetres()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    Mesh metres;
    QCOMPARE(loadPly(metres, sharedTestFile(QStringLiteral("stanford-bunny/bun_zipper.ply"))), 0);
    QList<QVector3D> millimetres;
    for (const QVector3D &v : std::as_const(metres.vertices))
        millimetres << v * 1000;
    Mesh scaled;
    setMesh(scaled, millimetres, metres.indices);
    for (qsizetype v = 0; v < metres.normals.size(); ++v) {
        // Scaling rounds every coordinate once more; the normals follow within float precision.
        QVERIFY2((metres.normals[v] - scaled.normals[v]).length() < 1e-4f,
                 qPrintable(QStringLiteral("vertex %1").arg(v)));
    }
}

void TestDerivedGeometry::unusedVertexHasZeroNormalAndNoNeighbours()
{
    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2});
    mesh.computeNeighbours();
    QCOMPARE(mesh.normals[3], QVector3D(0, 0, 0));
    QVERIFY(mesh.neighbours.of(3).isEmpty());
}

void TestDerivedGeometry::centreIsSummedInDoublePrecision()
{
    // In single precision 2^24 + 1 + 1 + 1 would stay 2^24.
    Mesh mesh;
    setMesh(mesh, {{16777216, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {});
    QCOMPARE(mesh.center, QVector3D(4194304.75f, 0, 0));
}

void TestDerivedGeometry::emptyMeshHasDefinedCentreAndExtents()
{
    Mesh mesh;
    setMesh(mesh, {}, {});
    QCOMPARE(mesh.center, QVector3D(0, 0, 0));
    QCOMPARE(mesh.boundingRadius, 0.0f);
    QCOMPARE(mesh.extents(QMatrix4x4()), QVector3D(0, 0, 0));
    QVERIFY(mesh.normals.isEmpty());
    QVERIFY(mesh.enhancementFactors.isEmpty());
}

void TestDerivedGeometry::nonFiniteVerticesHaveNoPlace()
{
    // Scanners write nan or inf for samples they missed; readers keep such vertices out of the
    // triangles, and the centre, the bounding sphere and the extents go over the others.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {nan, 1, 1}, {4, 0, 0}, {0, 2, inf}, {0, 2, 0}}, {0, 2, 4});
    QCOMPARE(mesh.center, QVector3D(4.0f / 3, 2.0f / 3, 0));
    QCOMPARE(mesh.boundingRadius, float(std::sqrt(68.0) / 3)); // to (4, 0, 0)
    QCOMPARE(mesh.extents(QMatrix4x4()), QVector3D(4, 2, 0));
    setMesh(mesh, {{nan, 0, 0}}, {});
    QCOMPARE(mesh.center, QVector3D(0, 0, 0));
    QCOMPARE(mesh.boundingRadius, 0.0f);
    QCOMPARE(mesh.extents(QMatrix4x4()), QVector3D(0, 0, 0));
}

void TestDerivedGeometry::extents_data()
{
    QTest::addColumn<QMatrix4x4>("matrix");
    QTest::addColumn<QVector3D>("extents"); // width, height, depth

    QTest::newRow("identity") << QMatrix4x4() << QVector3D(40, 5, 2);
    QMatrix4x4 turned;
    turned.rotate(90, 0, 0, 1);
    QTest::newRow("turned 90 degrees about z swaps width and height")
        << turned << QVector3D(5, 40, 2);
    QMatrix4x4 moved;
    moved.translate(-10, 3, 7);
    QTest::newRow("a translation changes nothing") << moved << QVector3D(40, 5, 2);
    // Points are divided by w = z + 1: the corner at z = 2 lands at depth 2 / 3.
    QMatrix4x4 projective(2, 0, 0, 0, //
                          0, 2, 0, 0, //
                          0, 0, 1, 0, //
                          0, 0, 1, 1);
    QTest::newRow("projective: divided by w") << projective << QVector3D(80, 10, 2 / 3.0f);
}

void TestDerivedGeometry::extents()
{
    QFETCH(QMatrix4x4, matrix);
    QFETCH(QVector3D, extents);
    Mesh mesh;
    setMesh(mesh, {{-10, 0, 0}, {30, 5, 0}, {0, 1, 2}}, {0, 1, 2});
    QVERIFY(qFuzzyCompare(QVector3D(mesh.width(matrix), mesh.height(matrix), mesh.depth(matrix)),
                          extents));
}

void TestDerivedGeometry::isInsideTriangle_data()
{
    QTest::addColumn<QList<QVector3D>>("triangle");
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<bool>("inside");

    const QList<QVector3D> right = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    QTest::newRow("centre") << right << QVector3D(0.25f, 0.25f, 0) << true;
    QTest::newRow("corner") << right << QVector3D(1, 0, 0) << true;
    QTest::newRow("edge") << right << QVector3D(0.5f, 0, 0) << true;
    QTest::newRow("hypotenuse") << right << QVector3D(0.5f, 0.5f, 0) << true;
    QTest::newRow("just outside an edge") << right << QVector3D(0.5f, -0.001f, 0) << false;
    QTest::newRow("beyond the hypotenuse") << right << QVector3D(0.51f, 0.51f, 0) << false;
    QTest::newRow("above the plane") << right << QVector3D(0.25f, 0.25f, 0.5f) << true;
    const QList<QVector3D> flat = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    QTest::newRow("zero area accepts anything") << flat << QVector3D(7, -3, 2) << true;
}

void TestDerivedGeometry::isInsideTriangle()
{
    QFETCH(QList<QVector3D>, triangle);
    QFETCH(QVector3D, point);
    QFETCH(bool, inside);
    const QVector3D normal = QVector3D::normal(triangle[0], triangle[1], triangle[2]);
    QCOMPARE(Mesh::isInsideTriangle(triangle[0], triangle[1], triangle[2], normal, point), inside);
}

void TestDerivedGeometry::lightMarkerHasEighteenCorners()
{
    Mesh mesh;
    mesh.buildLightMarker();
    QCOMPARE(mesh.markerVertices.size(), 18);
    QCOMPARE(mesh.markerOnColors.size(), 18);
    QCOMPARE(mesh.markerOffColors.size(), 18);
    QCOMPARE(mesh.markerVertices[0], QVector3D(0, 1, 0));
    QCOMPARE(mesh.markerOnColors[11], QVector3D(0.4f, 0.4f, 0.2f));
    QCOMPARE(mesh.markerOnColors[12], QVector3D(1.1f, 1.1f, 0.8f));
    QCOMPARE(mesh.markerOffColors[17], QVector3D(0.3f, 0.3f, 0.3f));
    // Every triangle faces away from the pyramid's inside (counter-clockwise seen from outside).
    const QVector3D inside(0, 0.25f, 0);
    for (int t = 0; t < 18; t += 3) {
        const QVector3D *c = &mesh.markerVertices[t];
        const QVector3D outward = (c[0] + c[1] + c[2]) / 3 - inside;
        QVERIFY(QVector3D::dotProduct(QVector3D::normal(c[0], c[1], c[2]), outward) > 0);
    }
}

void TestDerivedGeometry::failedReadLeavesTheMeshAsItWas()
{
    Mesh mesh;
    setUnitSquare(mesh);
    mesh.enhance(1, 10, 2);
    const QList<float> factors = mesh.enhancementFactors;
    MeshReadResult failed;
    failed.error = QStringLiteral("broken");
    failed.geometry.vertices = {{9, 9, 9}};
    QCOMPARE(mesh.apply(std::move(failed), QStringLiteral("broken.ply")), 1);
    QCOMPARE(mesh.vertices.size(), 4);
    QCOMPARE(mesh.indices.size(), 6);
    QCOMPARE(mesh.normals.size(), 4);
    QCOMPARE(mesh.enhancementFactors, factors);
    QCOMPARE(mesh.center, QVector3D(0.5f, 0.5f, 0));
}

QTEST_GUILESS_MAIN(TestDerivedGeometry)
#include "tst_derivedgeometry.moc"

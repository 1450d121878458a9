// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in: a simplified copy of a large mesh made of some of its vertices, built on a worker
// thread that new geometry and the builder's end stop and join.
#include "mesh/mesh.h"
#include "mesh/standin/meshsimplifier.h"
#include "mesh/standin/standinbuilder.h"
#include "mesh/standin/vertexcompaction.h"
#include "meshfixtures.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A wavy square of side 100 in `cells` x `cells` cells, coloured by position.
MeshGeometry wavySquare(int cells, float z = 0)
{
    MeshGeometry grid = gridGeometry(cells, cells, 100.0f / cells, QVector3D(0, 0, z),
                                     [](float x, float y) { return 3 * std::sin(x / 9) * y / 50; });
    for (qsizetype v = 0; v < grid.vertices.size(); ++v)
        grid.colors[v] = QVector3D(grid.vertices[v].x() / 100 + 0.5f, 0.5f, 0.25f);
    return grid;
}

// The extent of the vertices along x and y.
QSizeF extentOf(const QList<QVector3D> &vertices)
{
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (const QVector3D &v : vertices) {
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], v[axis]);
            high[axis] = std::max(high[axis], v[axis]);
        }
    }
    return {high[0] - low[0], high[1] - low[1]};
}

} // namespace

class TestStandIn : public QObject
{
    Q_OBJECT

private slots:
    void compactionRenumbersInOrder_data();
    void compactionRenumbersInOrder();
    void simplifiesToTheTargetWithTheMeshsOwnVertices_data();
    void simplifiesToTheTargetWithTheMeshsOwnVertices();
    void cancelledSimplificationGivesNothing();
    void takesVertexDataFromTheFullMesh();
    void smallMeshesGetNoStandIn();
    void standInFollowsTheGeometry();
    void destroyingStopsABuildUnderWay();
};

void TestStandIn::compactionRenumbersInOrder_data()
{
    QTest::addColumn<QList<int>>("corners");
    QTest::addColumn<QList<int>>("vertices");
    QTest::addColumn<QList<int>>("renumbered");

    QTest::newRow("none") << QList<int>() << QList<int>() << QList<int>();
    QTest::newRow("across words of the bit set")
        << QList<int>{70, 3, 70, 200, 67} << QList<int>{3, 67, 70, 200}
        << QList<int>{2, 0, 2, 3, 1};
    const int last = std::numeric_limits<int>::max();
    QTest::newRow("the largest vertex numbers")
        << QList<int>{last, last - 2, last - 1, last - 2} << QList<int>{last - 2, last - 1, last}
        << QList<int>{2, 0, 1, 0};
}

void TestStandIn::compactionRenumbersInOrder()
{
    QFETCH(QList<int>, corners);
    QFETCH(QList<int>, vertices);
    QFETCH(QList<int>, renumbered);
    VertexCompaction compaction;
    const int earlier[] = {1, 2, 3};
    compaction.compact(earlier, 3); // what one run leaves must not show in the next
    compaction.compact(corners.constData(), corners.size());
    QCOMPARE(QList<int>(compaction.vertices().begin(), compaction.vertices().end()), vertices);
    QCOMPARE(QList<int>(compaction.corners().begin(), compaction.corners().end()), renumbered);
}

void TestStandIn::simplifiesToTheTargetWithTheMeshsOwnVertices_data()
{
    // Scanners write infinities for missed samples; the reader keeps the vertex but no triangle.
    QTest::addColumn<bool>("withUnused");
    QTest::addColumn<float>("unusedX");
    QTest::newRow("every vertex used") << false << 0.0f;
    QTest::newRow("unused vertex at infinity") << true << std::numeric_limits<float>::infinity();
}

void TestStandIn::simplifiesToTheTargetWithTheMeshsOwnVertices()
{
    QFETCH(bool, withUnused);
    QFETCH(float, unusedX);
    MeshGeometry grid = wavySquare(200);
    if (withUnused)
        grid.vertices.append(QVector3D(unusedX, 0, 0));
    const std::atomic<bool> cancel{false};
    const std::optional<SimplifiedMesh> simplified =
        simplifyMesh(grid.vertices, grid.indices, 4000, cancel);
    QVERIFY(simplified);

    const qsizetype triangles = simplified->indices.size() / 3;
    QCOMPARE(simplified->indices.size() % 3, 0);
    QVERIFY2(triangles > 1000 && triangles <= 4000, qPrintable(QString::number(triangles)));
    const QList<int> &sources = simplified->sourceVertices;
    QVERIFY(std::is_sorted(sources.cbegin(), sources.cend()));
    QVERIFY(std::adjacent_find(sources.cbegin(), sources.cend()) == sources.cend());
    QList<QVector3D> kept;
    for (const int source : sources) {
        QVERIFY(source >= 0 && source < 201 * 201);
        kept << grid.vertices[source];
    }
    for (const int corner : simplified->indices)
        QVERIFY(corner >= 0 && corner < sources.size());
    // The outline stays: the kept vertices span the square.
    const QSizeF extent = extentOf(kept);
    QVERIFY2(extent.width() > 95 && extent.height() > 95,
             qPrintable(QString::number(extent.width())));
}

void TestStandIn::cancelledSimplificationGivesNothing()
{
    const MeshGeometry grid = wavySquare(50);
    const std::atomic<bool> cancel{true};
    QVERIFY(!simplifyMesh(grid.vertices, grid.indices, 100, cancel));
}

void TestStandIn::takesVertexDataFromTheFullMesh()
{
    Mesh full;
    full.setGeometry(wavySquare(100));
    full.flatColor = QVector3D(0.2f, 0.4f, 0.6f);
    StandInBuilder builder(1000);
    builder.prepare(full);
    builder.waitForStandIn();
    const StandIn *standIn = builder.standIn(full);
    QVERIFY(standIn);
    const Mesh &copy = standIn->mesh;
    QCOMPARE(copy.geometryGeneration, full.geometryGeneration);
    QCOMPARE(copy.center, full.center);
    QCOMPARE(copy.boundingRadius, full.boundingRadius);
    QCOMPARE(copy.flatColor, full.flatColor);
    QVERIFY(copy.triangleCount() > 0 && copy.triangleCount() <= 1000);
    // Read through a const reference: writable access would detach the lists the builder shares.
    const auto matchesFull = [&, &full = std::as_const(full)] {
        for (qsizetype v = 0; v < copy.vertices.size(); ++v) {
            const int source = standIn->sourceVertices[v];
            if (copy.vertices[v] != full.vertices[source] ||
                copy.normals[v] != full.normals[source] || copy.colors[v] != full.colors[source] ||
                copy.enhancementFactors[v] != full.enhancementFactors[source])
                return false;
        }
        return copy.vertices.size() == standIn->sourceVertices.size() &&
               copy.normals.size() == copy.vertices.size() &&
               copy.colors.size() == copy.vertices.size() &&
               copy.enhancementFactors.size() == copy.vertices.size();
    };
    QVERIFY(matchesFull());

    // A new enhancement and flat colour reach the stand-in when it is recoloured.
    full.enhance(1, 1, 0);
    full.flatColor = QVector3D(1, 0, 0);
    QVERIFY(std::any_of(full.enhancementFactors.cbegin(), full.enhancementFactors.cend(),
                        [](float f) { return f != 1; }));
    builder.recolour(full);
    QCOMPARE(builder.standIn(full), standIn);
    QCOMPARE(copy.flatColor, QVector3D(1, 0, 0));
    QVERIFY(matchesFull());
}

void TestStandIn::smallMeshesGetNoStandIn()
{
    // At the budget the mesh itself draws fast enough.
    Mesh mesh;
    mesh.setGeometry(wavySquare(10)); // 200 triangles
    StandInBuilder builder(200);
    builder.prepare(mesh);
    builder.waitForStandIn();
    QVERIFY(!builder.standIn(mesh));
    Mesh empty;
    QVERIFY(!builder.standIn(empty));
}

void TestStandIn::standInFollowsTheGeometry()
{
    Mesh mesh;
    mesh.setGeometry(wavySquare(60, 0));
    StandInBuilder builder(500);
    builder.prepare(mesh);
    builder.waitForStandIn();
    QVERIFY(builder.standIn(mesh));

    // New geometry: the old stand-in must not stand in for it; the new one comes in time.
    mesh.setGeometry(wavySquare(60, 7));
    QVERIFY(!builder.standIn(mesh));
    builder.waitForStandIn();
    const StandIn *standIn = builder.standIn(mesh);
    QVERIFY(standIn);
    QVERIFY(std::all_of(standIn->mesh.vertices.cbegin(), standIn->mesh.vertices.cend(),
                        [](const QVector3D &v) { return std::abs(v.z() - 7) < 4; }));

    // Moved in place, with no word to the counter.
    for (QVector3D &vertex : mesh.vertices)
        vertex.setZ(-5);
    QVERIFY(!builder.standIn(mesh));
    builder.waitForStandIn();
    standIn = builder.standIn(mesh);
    QVERIFY(standIn);
    QVERIFY(std::all_of(standIn->mesh.vertices.cbegin(), standIn->mesh.vertices.cend(),
                        [](const QVector3D &v) { return v.z() == -5; }));

    // Another mesh altogether.
    Mesh other;
    other.setGeometry(wavySquare(60, 1));
    builder.prepare(other);
    builder.waitForStandIn();
    QVERIFY(builder.standIn(other));
    QVERIFY(!builder.standIn(mesh));
}

void TestStandIn::destroyingStopsABuildUnderWay()
{
    // Builds under way when the geometry changes and when the builder goes: each thread is
    // stopped and joined; the sanitizer builds watch for races and leaks.
    Mesh mesh;
    mesh.setGeometry(wavySquare(300, 0));
    auto builder = std::make_unique<StandInBuilder>(1000);
    builder->prepare(mesh);
    mesh.setGeometry(wavySquare(300, 1));
    builder->prepare(mesh);
    mesh.setGeometry(wavySquare(300, 2));
    builder->prepare(mesh);
    builder.reset();

    StandInBuilder another(1000);
    another.prepare(mesh);
    another.waitForStandIn();
    const StandIn *standIn = another.standIn(mesh);
    QVERIFY(standIn);
    QVERIFY(standIn->mesh.triangleCount() > 0);
}

QTEST_GUILESS_MAIN(TestStandIn)
#include "tst_standin.moc"

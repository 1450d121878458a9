// SPDX-License-Identifier: GPL-3.0-or-later
// The ray cast in the mesh's coordinates: the per-triangle test and the brute-force pass that
// define what picking finds, and the triangle index that must find exactly the same.
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "mesh/picking/raycast.h"
#include "mesh/picking/triangleindex.h"
#include "meshfixtures.h"
#include "testdata.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(Ray)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const std::atomic<bool> notCancelled{false};

// The twelve triangles of the cube [-1, 1]^3, facing out.
void setCube(Mesh &mesh)
{
    setMesh(mesh,
            {{-1, -1, -1},
             {1, -1, -1},
             {1, 1, -1},
             {-1, 1, -1},
             {-1, -1, 1},
             {1, -1, 1},
             {1, 1, 1},
             {-1, 1, 1}},
            {4, 5, 6, 4, 6, 7,   // front, z = 1
             1, 0, 3, 1, 3, 2,   // back
             0, 4, 7, 0, 7, 3,   // left
             5, 1, 2, 5, 2, 6,   // right
             7, 6, 2, 7, 2, 3,   // top
             0, 1, 5, 0, 5, 4}); // bottom
}

// A bumpy grid of `columns` x `rows` cells of size `step` around `centre`, like a relief scan.
void setRelief(Mesh &mesh, int columns, int rows, float step, const QVector3D &centre = {})
{
    mesh.setGeometry(gridGeometry(columns, rows, step, centre, [step](float x, float y) {
        return step * 3 * std::sin(x / step * 0.7f) * std::cos(y / step * 0.4f);
    }));
}

Ray rayThrough(const Vec3d &from, const Vec3d &to)
{
    const Vec3d d = to - from;
    return {from, d * (1 / length(d))};
}

struct Extent
{
    Vec3d low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    Vec3d centre() const { return (low + high) * 0.5; }
    double radius() const { return length(high - low) * 0.5; }
};

Extent finiteExtent(const Mesh &mesh)
{
    Extent extent;
    for (const QVector3D &v : mesh.vertices) {
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z()))
            continue;
        extent.low = {std::min(extent.low.x, double(v.x())), std::min(extent.low.y, double(v.y())),
                      std::min(extent.low.z, double(v.z()))};
        extent.high = {std::max(extent.high.x, double(v.x())),
                       std::max(extent.high.y, double(v.y())),
                       std::max(extent.high.z, double(v.z()))};
    }
    return extent;
}

Vec3d randomUnit(QRandomGenerator &random)
{
    for (;;) {
        const Vec3d v(random.generateDouble() * 2 - 1, random.generateDouble() * 2 - 1,
                      random.generateDouble() * 2 - 1);
        const double size = length(v);
        if (size > 0.1 && size <= 1)
            return v * (1 / size);
    }
}

// Rays that hit and miss the mesh from all around, from inside it, and rays aimed exactly at
// its corners and the middles of its edges, where triangles tie; some parallel to an axis.
QList<Ray> testRays(const Mesh &mesh, quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const Extent extent = finiteExtent(mesh);
    const double radius = std::max(extent.radius(), 1e-6);
    auto pointInBox = [&] {
        const Vec3d size = extent.high - extent.low;
        return extent.low + Vec3d(size.x * random.generateDouble(),
                                  size.y * random.generateDouble(),
                                  size.z * random.generateDouble());
    };
    QList<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vec3d outside = extent.centre() + randomUnit(random) * (2.5 * radius);
        switch (i % 5) {
        case 0:
            rays << rayThrough(outside, pointInBox());
            break;
        case 1:
            rays << rayThrough(pointInBox(), pointInBox() + randomUnit(random));
            break;
        case 2:
        case 3: {
            const qsizetype triangle = random.bounded(mesh.triangleCount());
            const Vec3d a(mesh.vertices[mesh.indices[3 * triangle]]);
            const Vec3d b(mesh.vertices[mesh.indices[3 * triangle + 1]]);
            rays << rayThrough(outside, i % 5 == 2 ? a : (a + b) * 0.5);
            break;
        }
        default: {
            const Vec3d target(mesh.vertices[random.bounded(int(mesh.vertices.size()))]);
            const int axis = random.bounded(3);
            Vec3d direction(axis == 0, axis == 1, axis == 2);
            if (random.bounded(2))
                direction = direction * -1;
            rays << Ray{target - direction * (3 * radius), direction};
        }
        }
    }
    return rays;
}

// Enough rays to meet every kind of case, few enough to keep the brute force quick.
int rayCount(const Mesh &mesh)
{
    return int(std::clamp(1500000 / std::max<qsizetype>(mesh.triangleCount(), 1), qsizetype(40),
                          qsizetype(400)));
}

QString describe(const std::optional<SurfaceHit> &hit)
{
    if (!hit)
        return QStringLiteral("no hit");
    return QStringLiteral("triangle %1 at t %2 (%3, %4, %5)")
        .arg(hit->triangle)
        .arg(hit->t, 0, 'g', 17)
        .arg(hit->point.x, 0, 'g', 17)
        .arg(hit->point.y, 0, 'g', 17)
        .arg(hit->point.z, 0, 'g', 17);
}

// Compares the index with the reference on every ray; returns how many rays hit.
int compareWithReference(const Mesh &mesh, const QList<Ray> &rays)
{
    const std::unique_ptr<TriangleIndex> index =
        TriangleIndex::build(mesh.vertices, mesh.indices, notCancelled);
    int hits = 0;
    for (int r = 0; r < rays.size(); ++r) {
        const std::optional<SurfaceHit> expected =
            castRayThroughAllTriangles(mesh.vertices, mesh.indices, rays[r]);
        const std::optional<SurfaceHit> found = index->castRay(rays[r]);
        const bool same = expected && found ? expected->triangle == found->triangle &&
                                                  expected->point == found->point
                                            : !expected && !found;
        if (!same) {
            qWarning("ray %d: index %s, reference %s", r, qPrintable(describe(found)),
                     qPrintable(describe(expected)));
            return -1;
        }
        hits += expected.has_value();
    }
    return hits;
}

} // namespace

class TestRayCast : public QObject
{
    Q_OBJECT

private slots:
    void referenceFindsTheNearestHitInFront_data();
    void referenceFindsTheNearestHitInFront();
    void tinyAndFarTrianglesAreHitInDouble_data();
    void tinyAndFarTrianglesAreHitInDouble();
    void indexAgreesWithReference_data();
    void indexAgreesWithReference();
    void indexAgreesOnRealFiles_data();
    void indexAgreesOnRealFiles();
    void indexIsCompactAndStopsWhenCancelled();
};

void TestRayCast::referenceFindsTheNearestHitInFront_data()
{
    QTest::addColumn<QList<QVector3D>>("vertices");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<Ray>("ray");
    QTest::addColumn<int>("triangle"); // -1: no hit
    QTest::addColumn<QVector3D>("point");

    const QList<QVector3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Ray down{{0.25, 0.75, 5}, {0, 0, -1}};
    QTest::newRow("front of a square")
        << square << QList<int>{0, 1, 2, 0, 2, 3} << down << 1 << QVector3D(0.25f, 0.75f, 0);
    QTest::newRow("back of a square")
        << square << QList<int>{0, 1, 2, 0, 2, 3} << Ray{{0.25, 0.75, -5}, {0, 0, 1}} << 1
        << QVector3D(0.25f, 0.75f, 0);
    QTest::newRow("background") << square << QList<int>{0, 1, 2, 0, 2, 3}
                                << Ray{{2, 2, 5}, {0, 0, -1}} << -1 << QVector3D();
    QTest::newRow("no triangles") << square << QList<int>{} << down << -1 << QVector3D();
    QTest::newRow("parallel to the plane") << square << QList<int>{0, 1, 2, 0, 2, 3}
                                           << Ray{{-1, 0.5, 0}, {1, 0, 0}} << -1 << QVector3D();
    // Both triangles hold the diagonal at the same t: the lower one wins, whatever its order.
    const Ray diagonal{{0.5, 0.5, 5}, {0, 0, -1}};
    QTest::newRow("shared edge") << square << QList<int>{0, 1, 2, 0, 2, 3} << diagonal << 0
                                 << QVector3D(0.5f, 0.5f, 0);
    QTest::newRow("shared edge, other order")
        << square << QList<int>{0, 2, 3, 0, 1, 2} << diagonal << 0 << QVector3D(0.5f, 0.5f, 0);
    // Collinear corners in front of the square: zero area, never hit, though its zero normal
    // would let the containment test take every point.
    QTest::newRow("zero area in front")
        << (square + QList<QVector3D>{{0, 0, 1}, {0.5f, 0.5f, 1}, {1, 1, 1}})
        << QList<int>{4, 5, 6, 0, 1, 2, 0, 2, 3} << Ray{{0.5, 0.5, 5}, {0, 0, -1}} << 1
        << QVector3D(0.5f, 0.5f, 0);
    // A corner that is not a number: never hit, though every sum of its tests is NaN.
    QTest::newRow("not finite in front")
        << (square + QList<QVector3D>{{0, 0, 1}, {1, 0, 1}, {0.5f, float(notANumber), 1}})
        << QList<int>{4, 5, 6, 0, 1, 2, 0, 2, 3} << Ray{{0.5, 0.25, 5}, {0, 0, -1}} << 1
        << QVector3D(0.5f, 0.25f, 0);
    // Seen from z = 5 the top of the cube (z = 1) comes first, the bottom behind it loses.
    QList<QVector3D> cube;
    QList<int> cubeIndices;
    {
        Mesh mesh;
        setCube(mesh);
        cube = mesh.vertices;
        cubeIndices = mesh.indices;
    }
    QTest::newRow("front side wins")
        << cube << cubeIndices << Ray{{0.3, 0.2, 5}, {0, 0, -1}} << 0 << QVector3D(0.3f, 0.2f, 1);
    // From inside, near the back face: only the face in front counts, not the nearer one behind.
    QTest::newRow("behind the eye")
        << cube << cubeIndices << Ray{{0.3, 0.2, -0.9}, {0, 0, 1}} << 0 << QVector3D(0.3f, 0.2f, 1);
    QTest::newRow("corner of the cube")
        << cube << cubeIndices << rayThrough({5, 5, 5}, {1, 1, 1}) << 0 << QVector3D(1, 1, 1);
}

void TestRayCast::referenceFindsTheNearestHitInFront()
{
    QFETCH(QList<QVector3D>, vertices);
    QFETCH(QList<int>, indices);
    QFETCH(Ray, ray);
    QFETCH(int, triangle);
    QFETCH(QVector3D, point);

    const std::optional<SurfaceHit> hit = castRayThroughAllTriangles(vertices, indices, ray);
    QCOMPARE(hit ? int(hit->triangle) : -1, triangle);
    if (hit) {
        QVERIFY2(length(hit->point - Vec3d(point)) < 1e-7, qPrintable(describe(hit)));
        QVERIFY(hit->t > 0);
        QCOMPARE(hit->point, ray.at(hit->t));
    }
}

void TestRayCast::tinyAndFarTrianglesAreHitInDouble_data()
{
    QTest::addColumn<float>("step");
    QTest::addColumn<QVector3D>("offset");
    QTest::addRow("scan in metres") << 1e-4f << QVector3D();
    QTest::addRow("far from the origin") << 0.05f << QVector3D(3e4f, -2e4f, 1e3f);
    QTest::addRow("tiny and far") << 1e-5f << QVector3D(10, 10, 10);
}

void TestRayCast::tinyAndFarTrianglesAreHitInDouble()
{
    // A ray aimed at a point of a triangle from a thousand triangles away meets the surface a
    // tiny fraction of a triangle from it.
    QFETCH(float, step);
    QFETCH(QVector3D, offset);
    Mesh mesh;
    setRelief(mesh, 20, 20, step, offset);
    QRandomGenerator random(7);
    for (int i = 0; i < 50; ++i) {
        const qsizetype triangle = random.bounded(mesh.triangleCount());
        const TriangleCorners corners =
            triangleCorners(mesh.vertices.constData(), mesh.indices.constData(), triangle);
        const Vec3d target = corners.a * 0.2 + corners.b * 0.3 + corners.c * 0.5;
        const Ray ray = rayThrough(target + Vec3d(0.3, -0.2, 1) * (1000.0 * step), target);
        const std::optional<SurfaceHit> hit =
            castRayThroughAllTriangles(mesh.vertices, mesh.indices, ray);
        QVERIFY2(hit, qPrintable(QString::number(i)));
        QVERIFY2(length(hit->point - target) < 1e-6 * step, qPrintable(describe(hit)));
    }
}

void TestRayCast::indexAgreesWithReference_data()
{
    QTest::addColumn<QList<QVector3D>>("vertices");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<quint32>("seed");

    Mesh mesh;
    setUnitSquare(mesh);
    QTest::newRow("square") << mesh.vertices << mesh.indices << 1u;
    setCube(mesh);
    QTest::newRow("cube") << mesh.vertices << mesh.indices << 2u;
    // The same cube twice over, the copies in reverse order: every hit ties.
    QList<int> twice = mesh.indices;
    for (qsizetype i = mesh.indices.size() - 3; i >= 0; i -= 3)
        twice << mesh.indices[i] << mesh.indices[i + 2] << mesh.indices[i + 1];
    QTest::newRow("cube twice, reversed") << mesh.vertices << twice << 3u;
    setRelief(mesh, 60, 40, 1);
    QTest::newRow("relief") << mesh.vertices << mesh.indices << 4u;
    setRelief(mesh, 30, 30, 1e-4f, QVector3D(0.1f, 0.2f, -0.1f));
    QTest::newRow("relief in metres") << mesh.vertices << mesh.indices << 5u;
    setRelief(mesh, 30, 30, 0.1f, QVector3D(2e4f, 1e4f, 0));
    QTest::newRow("relief far from the origin") << mesh.vertices << mesh.indices << 6u;
    // Degenerate, repeated and broken triangles among good ones.
    setRelief(mesh, 20, 20, 1);
    QList<QVector3D> vertices = mesh.vertices;
    QList<int> indices = mesh.indices;
    const int nan = int(vertices.size());
    vertices << QVector3D(float(notANumber), 0, 0)
             << QVector3D(std::numeric_limits<float>::infinity(), 1, 2);
    indices << 0 << 0 << 1 << 5 << 6 << 7 << nan << 1 << 2 << 3 << nan + 1 << 4 << 10 << 11 << 12;
    QTest::newRow("degenerate and not finite") << vertices << indices << 7u;
    // More triangles than one thread's share of work, so the tree is built in parts.
    setRelief(mesh, 200, 120, 0.5f);
    QTest::newRow("relief built in parts") << mesh.vertices << mesh.indices << 8u;
}

void TestRayCast::indexAgreesWithReference()
{
    QFETCH(QList<QVector3D>, vertices);
    QFETCH(QList<int>, indices);
    QFETCH(quint32, seed);
    Mesh mesh;
    setMesh(mesh, vertices, indices);
    const QList<Ray> rays = testRays(mesh, seed, rayCount(mesh));
    const int hits = compareWithReference(mesh, rays);
    QVERIFY(hits >= 0);
    QVERIFY2(hits > rays.size() / 4 && hits < rays.size(), qPrintable(QString::number(hits)));
}

void TestRayCast::indexAgreesOnRealFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"stanford-bunny/bun_zipper.ply", "threejs-examples/dolphins.ply",
                             "debian-assimp-testmodels/Spider_binary.stl",
                             "numpy-stl/binary_rear_case.stl", "happly/platonic_shelf.ply",
                             "debian-openscad-testing-data/"
                             "scad_bugs_issue1580-zero-area-triangle.stl"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestRayCast::indexAgreesOnRealFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    Mesh mesh;
    QCOMPARE(loadMeshFile(mesh, sharedTestFile(file)), 0);
    const QList<Ray> rays = testRays(mesh, qHash(file), rayCount(mesh));
    const int hits = compareWithReference(mesh, rays);
    QVERIFY(hits >= 0);
    QVERIFY2(hits > rays.size() / 4, qPrintable(QString::number(hits)));
}

void TestRayCast::indexIsCompactAndStopsWhenCancelled()
{
    Mesh mesh;
    setRelief(mesh, 200, 120, 0.5f);
    const std::unique_ptr<TriangleIndex> index =
        TriangleIndex::build(mesh.vertices, mesh.indices, notCancelled, 2);
    QVERIFY(index);
    QVERIFY2(index->byteSize() <= 24 * mesh.triangleCount(),
             qPrintable(QString::number(double(index->byteSize()) / mesh.triangleCount())));

    const std::atomic<bool> cancelled{true};
    QVERIFY(!TriangleIndex::build(mesh.vertices, mesh.indices, cancelled, 2));

    Mesh empty;
    const std::unique_ptr<TriangleIndex> none =
        TriangleIndex::build(empty.vertices, empty.indices, notCancelled);
    QVERIFY(none);
    QVERIFY(!none->castRay({{0, 0, 1}, {0, 0, -1}}));
}

QTEST_GUILESS_MAIN(TestRayCast)
#include "tst_raycast.moc"

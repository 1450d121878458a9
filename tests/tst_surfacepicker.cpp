// SPDX-License-Identifier: GPL-3.0-or-later
// The picker: the triangle index is built on a worker thread, picks before it is ready test every
// triangle and find the same, and it is dropped and rebuilt when the geometry changes.
#include "mesh/mesh.h"
#include "mesh/picking/matrix4d.h"
#include "mesh/picking/surfacepicker.h"
#include "meshfixtures.h"

#include <QtTest>

#include <memory>

namespace {

// A square of side 2 x `half` in the plane z = `z`, facing +z, in `cells` x `cells` cells.
void setSquare(Mesh &mesh, float half, float z, int cells)
{
    mesh.setGeometry(gridGeometry(cells, cells, 2 * half / cells, QVector3D(0, 0, z), flat));
}

const Ray down{{0.25, 0.5, 10}, {0, 0, -1}};

} // namespace

class TestSurfacePicker : public QObject
{
    Q_OBJECT

private slots:
    void picksBeforeAndAfterTheIndexAgree();
    void pointsComeInMeshCoordinates_data();
    void pointsComeInMeshCoordinates();
    void newGeometryDropsTheIndex();
    void destroyingStopsABuildUnderWay();
};

void TestSurfacePicker::picksBeforeAndAfterTheIndexAgree()
{
    Mesh mesh;
    setSquare(mesh, 50, 0, 200);
    SurfacePicker picker;
    picker.prepare(mesh);
    // Whether or not the worker has finished by now, the answer is the same.
    const std::optional<SurfaceHit> early = picker.pick(mesh, down, QMatrix4x4());
    picker.waitForIndex();
    QVERIFY(picker.hasIndex(mesh));
    const std::optional<SurfaceHit> late = picker.pick(mesh, down, QMatrix4x4());
    QVERIFY(early && late);
    QCOMPARE(late->triangle, early->triangle);
    QCOMPARE(late->point, early->point);
    QCOMPARE(late->point, Vec3d(0.25, 0.5, 0));
    QVERIFY(!picker.pick(mesh, {{60, 0, 10}, {0, 0, -1}}, QMatrix4x4()));
}

void TestSurfacePicker::pointsComeInMeshCoordinates_data()
{
    QTest::addColumn<QMatrix4x4>("artefact");
    QTest::addColumn<QVector3D>("worldPoint");
    QTest::addColumn<QVector3D>("meshPoint");

    // A vertex at (10, 0, 0) with the artefact moved by (-10, 0, 0) shows at the world origin.
    QMatrix4x4 moved;
    moved.translate(-10, 0, 0);
    QTest::newRow("moved") << moved << QVector3D(0, 0, 0) << QVector3D(10, 0, 0);
    QMatrix4x4 turned;
    turned.rotate(90, 0, 1, 0); // mesh +x to world -z, mesh +z to world +x
    turned.translate(-10, 0, 0);
    QTest::newRow("turned and moved") << turned << QVector3D(0, 0, 0) << QVector3D(10, 0, 0);
}

void TestSurfacePicker::pointsComeInMeshCoordinates()
{
    QFETCH(QMatrix4x4, artefact);
    QFETCH(QVector3D, worldPoint);
    QFETCH(QVector3D, meshPoint);
    // A square around (10, 0, 0), facing +z; the ray comes along the mapped normal.
    Mesh mesh;
    setMesh(mesh, {{9, -1, 0}, {11, -1, 0}, {11, 1, 0}, {9, 1, 0}}, {0, 1, 2, 0, 2, 3});
    const QVector3D normal = artefact.mapVector(QVector3D(0, 0, 1));
    const Ray ray{Vec3d(worldPoint + normal * 20), Vec3d(-normal)};
    SurfacePicker picker;
    const std::optional<SurfaceHit> hit = picker.pick(mesh, ray, artefact);
    QVERIFY(hit);
    QVERIFY2(length(hit->point - Vec3d(meshPoint)) < 1e-5,
             qPrintable(QString::number(hit->point.x)));
    QVERIFY(std::abs(hit->t - 20) < 1e-5);
    QVERIFY(length(Matrix4d(artefact).mapPoint(hit->point) - Vec3d(worldPoint)) < 1e-5);
}

void TestSurfacePicker::newGeometryDropsTheIndex()
{
    Mesh mesh;
    setSquare(mesh, 50, 0, 20);
    SurfacePicker picker;
    picker.prepare(mesh);
    picker.waitForIndex();
    QVERIFY(picker.hasIndex(mesh));

    // The same mesh with new geometry: the old index must not answer for it.
    setSquare(mesh, 50, 3, 20);
    QVERIFY(!picker.hasIndex(mesh));
    std::optional<SurfaceHit> hit = picker.pick(mesh, down, QMatrix4x4());
    QVERIFY(hit);
    QCOMPARE(hit->point.z, 3.0);
    picker.waitForIndex();
    QVERIFY(picker.hasIndex(mesh));
    hit = picker.pick(mesh, down, QMatrix4x4());
    QVERIFY(hit);
    QCOMPARE(hit->point.z, 3.0);

    // Moved in place, with no word to the counter: the lists the index shares are no longer the
    // mesh's.
    for (QVector3D &vertex : mesh.vertices)
        vertex.setZ(4);
    QVERIFY(!picker.hasIndex(mesh));
    hit = picker.pick(mesh, down, QMatrix4x4());
    QVERIFY(hit);
    QCOMPARE(hit->point.z, 4.0);

    // Another mesh entirely, and then one without triangles.
    Mesh other;
    setSquare(other, 50, -2, 20);
    hit = picker.pick(other, down, QMatrix4x4());
    QVERIFY(hit);
    QCOMPARE(hit->point.z, -2.0);
    setMesh(other, {}, {});
    QVERIFY(!picker.pick(other, down, QMatrix4x4()));
    picker.waitForIndex();
    QVERIFY(!picker.hasIndex(other));
}

void TestSurfacePicker::destroyingStopsABuildUnderWay()
{
    // Builds under way when the geometry changes and when the picker goes: each thread is
    // stopped and joined; the sanitizer builds watch for races and leaks.
    Mesh mesh;
    setSquare(mesh, 50, 0, 400);
    auto picker = std::make_unique<SurfacePicker>();
    picker->prepare(mesh);
    setSquare(mesh, 50, 1, 400);
    picker->prepare(mesh);
    setSquare(mesh, 50, 2, 400);
    picker->prepare(mesh);
    picker.reset();

    SurfacePicker another;
    another.prepare(mesh);
    const std::optional<SurfaceHit> hit = another.pick(mesh, down, QMatrix4x4());
    QVERIFY(hit);
    QCOMPARE(hit->point.z, 2.0);
}

QTEST_GUILESS_MAIN(TestSurfacePicker)
#include "tst_surfacepicker.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The camera moves of dragging and the wheel.
#include "scene/navigation.h"

#include "scene/camera.h"
#include "scene/windowprojection.h"

#include <QtTest>

#include <cmath>

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void orbit_data();
    void orbit();
    void panFollowsThePointer_data();
    void panFollowsThePointer();
    void wheelSteps_data();
    void wheelSteps();
};

void TestNavigation::orbit_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<double>("newAzimuth");
    QTest::addColumn<double>("newElevation");
    QTest::newRow("40 right") << 0.0 << 0.0 << QPoint(40, 0) << 350.0 << 0.0;
    QTest::newRow("40 left") << 350.0 << 0.0 << QPoint(-40, 0) << 0.0 << 0.0;
    QTest::newRow("400 down") << 0.0 << 10.0 << QPoint(0, 400) << 0.0 << -40.0;
    QTest::newRow("800 more down") << 0.0 << -40.0 << QPoint(0, 800) << 0.0 << -90.0;
    QTest::newRow("up, past the top") << 0.0 << 80.0 << QPoint(0, -100) << 0.0 << 90.0;
}

void TestNavigation::orbit()
{
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(QPoint, drag);
    QFETCH(double, newAzimuth);
    QFETCH(double, newElevation);
    const CameraAngles angles = orbited({azimuth, elevation}, drag);
    QCOMPARE(angles.azimuth, newAzimuth);
    QCOMPARE(angles.elevation, newElevation);
}

void TestNavigation::panFollowsThePointer_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<bool>("orthographic");
    QTest::newRow("a 2 mm artefact") << 4.0 << 0.0 << 0.0 << false;
    QTest::newRow("a 2 m artefact") << 4000.0 << 0.0 << 0.0 << false;
    QTest::newRow("turned camera") << 150.0 << 30.0 << -20.0 << false;
    QTest::newRow("orthographic, a 2 mm artefact") << 4.0 << 0.0 << 0.0 << true;
    QTest::newRow("orthographic, from above") << 4000.0 << 0.0 << -90.0 << true;
}

// What lies at the centre's depth, the centre itself and a point beside it, moves with the
// pointer, pixel for pixel, at any scale and from any side.
void TestNavigation::panFollowsThePointer()
{
    QFETCH(double, distance);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(bool, orthographic);

    const QSize size(800, 600);
    const QVector3D centre = QVector3D(1, -2, 3) * float(distance / 150);
    const CameraPose before = orbitCamera(azimuth, elevation, distance, centre);
    const QVector3D beside =
        centre + before.rotation.mapVector(QVector3D(1, 1, 0)) * float(distance / 10);
    const double halfHeight = viewHalfHeight(distance);
    const DepthRange depth{distance / 10, distance * 10};
    const QMatrix4x4 projection =
        orthographic ? orthographicProjection(centredRegion(800, 600, halfHeight), depth)
                     : perspectiveProjection(800, 600, depth);
    const QPoint drag(37, -23);
    const CameraPose after = orbitCamera(azimuth, elevation, distance,
                                         panned(centre, before.rotation, drag, halfHeight, 600));
    for (const QVector3D &point : {centre, beside}) {
        const QPointF was = *windowPosition(projection * before.view, point, size);
        const QPointF is = *windowPosition(projection * after.view, point, size);
        const QPointF moved = is - was - QPointF(drag);
        QVERIFY2(std::abs(moved.x()) < 0.01 && std::abs(moved.y()) < 0.01,
                 qPrintable(QDebug::toString(moved)));
    }
}

void TestNavigation::wheelSteps_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("distance");
    QTest::newRow("toward the user") << -120 << 150 * std::pow(1.1, 5);
    QTest::newRow("a small step toward") << -15 << 150 * std::pow(1.1, 5);
    QTest::newRow("away") << 120 << 150 * std::pow(0.909090909, 5);
    QTest::newRow("a large step away") << 960 << 150 * std::pow(0.909090909, 5);
    QTest::newRow("no turn") << 0 << 150.0;
}

void TestNavigation::wheelSteps()
{
    QFETCH(int, delta);
    QFETCH(double, distance);
    double zoomed = 150;
    for (int step = 0; step < 5; ++step)
        zoomed *= wheelZoomFactor(delta);
    QCOMPARE(zoomed, distance);
}

QTEST_APPLESS_MAIN(TestNavigation)
#include "tst_navigation.moc"

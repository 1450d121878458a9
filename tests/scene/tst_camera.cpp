// SPDX-License-Identifier: GPL-3.0-or-later
// The camera: angles, the orbit and the projection.
#include "scene/camera.h"

#include "tests/vectorcompare.h"

#include <QtTest>

#include <cmath>

namespace {

// The plain reduction, for the angles where it finishes.
double wrappedByLoop(double angle)
{
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    return angle;
}

} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void wrapAngle_data();
    void wrapAngle();
    void orbitCamera_data();
    void orbitCamera();
    void projection_data();
    void projection();
    void depthRangeHoldsTheSpheres_data();
    void depthRangeHoldsTheSpheres();
    void orthographicRegion();
};

void TestCamera::wrapAngle_data()
{
    QTest::addColumn<double>("angle");
    for (double angle :
         {-30.0, 0.0, 359.75, 360.0, 720.0, -720.0, -1e-20, 1000.3, -12345.678, 1e9 + 0.5})
        QTest::addRow("%g", angle) << angle;
}

void TestCamera::wrapAngle()
{
    QFETCH(double, angle);
    const double wrapped = ::wrapAngle(angle);
    QCOMPARE(wrapped, wrappedByLoop(angle));
    QVERIFY(wrapped >= 0 && wrapped < 360);
    QVERIFY(!std::signbit(wrapped)); // no "-0" in the panel
}

void TestCamera::orbitCamera_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVector3D>("center");
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QVector3D>("up");

    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    QTest::newRow("default") << 0.0 << 0.0 << 150.0 << QVector3D() << QVector3D(0, 0, 150)
                             << QVector3D(0, 1, 0);
    QTest::newRow("azimuth 90, off-centre")
        << 90.0 << 0.0 << 10.0 << QVector3D(1, 2, 3) << QVector3D(11, 2, 3) << QVector3D(0, 1, 0);
    QTest::newRow("elevation 30 puts the eye below")
        << 0.0 << 30.0 << 100.0 << QVector3D() << QVector3D(0, -100 * s30, 100 * c30)
        << QVector3D(0, c30, s30);
    QTest::newRow("azimuth 90, elevation -30")
        << 90.0 << -30.0 << 100.0 << QVector3D() << QVector3D(100 * c30, 100 * s30, 0)
        << QVector3D(-s30, c30, 0);
}

void TestCamera::orbitCamera()
{
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, distance);
    QFETCH(QVector3D, center);
    QFETCH(QVector3D, position);
    QFETCH(QVector3D, up);

    const CameraPose pose = ::orbitCamera(azimuth, elevation, distance, center);
    QVERIFY2(closeTo(pose.position, position), qPrintable(QDebug::toString(pose.position)));
    QVERIFY2(closeTo(pose.up, up), qPrintable(QDebug::toString(pose.up)));
    // The view puts the eye at the origin and the centre straight ahead, `up` upward.
    QVERIFY(closeTo(pose.view.map(position), QVector3D()));
    QVERIFY(closeTo(pose.view.map(center), QVector3D(0, 0, -float(distance))));
    QVERIFY(closeTo(pose.view.mapVector(up), QVector3D(0, 1, 0)));
}

void TestCamera::projection_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("aspect");
    QTest::newRow("200 x 100") << QSize(200, 100) << 2.0;
    QTest::newRow("odd sizes keep the fraction") << QSize(201, 200) << 1.005;
    QTest::newRow("height 0 counts as 1") << QSize(300, 0) << 300.0;
}

void TestCamera::projection()
{
    QFETCH(QSize, size);
    QFETCH(double, aspect);
    const QMatrix4x4 m = perspectiveProjection(size.width(), size.height());
    const double focal = 1 / std::tan(30 * M_PI / 180); // 60 degrees vertically
    QVERIFY(qAbs(m(1, 1) - focal) < 1e-5);
    QVERIFY(qAbs(m(1, 1) / m(0, 0) - aspect) < 1e-4 * aspect);
    // The near plane at 0.001 maps to depth -1, the far one at 100000 to 1.
    const auto depth = [&m](float z) { return m.map(QVector3D(0, 0, -z)).z(); };
    QVERIFY(qAbs(depth(0.001f) + 1) < 1e-3);
    QVERIFY(qAbs(depth(100000) - 1) < 1e-3);
}

void TestCamera::depthRangeHoldsTheSpheres_data()
{
    QTest::addColumn<Sphere>("artefact");
    QTest::addColumn<QList<Sphere>>("markers");
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<double>("nearPlane");
    QTest::addColumn<double>("farPlane");
    // The camera 150 from the origin on +z, looking at it.
    const Sphere tablet{{}, 44};
    QTest::newRow("the tablet") << tablet << QList<Sphere>{} << false << 106 * 0.99 << 194 * 1.01;
    QTest::newRow("a marker in front")
        << tablet << QList<Sphere>{{{0, -17, 98}, 5}} << false << 47 * 0.99 << 194 * 1.01;
    QTest::newRow("markers beside and behind the eye do not count")
        << tablet << QList<Sphere>{{{100, 0, 150}, 5}, {{0, -17, 250}, 5}} << false << 106 * 0.99
        << 194 * 1.01;
    QTest::newRow("a speck 150 m away")
        << Sphere{{0, 0, -149850}, 1} << QList<Sphere>{} << false << 149999 * 0.99 << 150001 * 1.01;
    QTest::newRow("a speck close to the eye, a marker far away")
        << Sphere{{0, 0, 149.75f}, 0.125} << QList<Sphere>{{{0, 0, -100}, 5}} << false
        << 0.125 * 0.99 << 255 * 1.01;
    QTest::newRow("the eye inside: the near plane stays in front")
        << Sphere{{}, 1000} << QList<Sphere>{} << false << 1161.5e-5 << 1161.5;
    QTest::newRow("orthographic, the eye inside: behind it too")
        << Sphere{{}, 1000} << QList<Sphere>{{{0, 0, 300}, 5}} << true << -850 - 20.0
        << 1150 + 20.0;
}

void TestCamera::depthRangeHoldsTheSpheres()
{
    QFETCH(Sphere, artefact);
    QFETCH(QList<Sphere>, markers);
    QFETCH(bool, orthographic);
    QFETCH(double, nearPlane);
    QFETCH(double, farPlane);
    const DepthRange range =
        depthRange(::orbitCamera(0, 0, 150, {}), artefact, markers, orthographic);
    QVERIFY2(qAbs(range.nearPlane - nearPlane) <= 1e-3 * qAbs(nearPlane) &&
                 qAbs(range.farPlane - farPlane) <= 1e-3 * farPlane,
             qPrintable(QStringLiteral("%1 to %2").arg(range.nearPlane).arg(range.farPlane)));
}

// The orthographic projection maps the region onto the whole view, whatever lies in depth
// between the planes; the region of a view's half height is as wide as its aspect.
void TestCamera::orthographicRegion()
{
    const ViewRegion region = centredRegion(200, 100, 3);
    QCOMPARE(region.left, -6.0);
    QCOMPARE(region.top, 3.0);
    const QMatrix4x4 m = orthographicProjection({-1, 3, -2, 0}, {-5, 5});
    QVERIFY(qFuzzyCompare(m.map(QVector3D(-1, -2, 4.9f)).toVector2D(), QVector2D(-1, -1)));
    QVERIFY(qFuzzyCompare(m.map(QVector3D(3, 0, -4.9f)).toVector2D(), QVector2D(1, 1)));
    QVERIFY(qAbs(m.map(QVector3D(0, 0, 5)).z() + 1) < 1e-5);
    QCOMPARE(viewHalfHeight(150), 150 * std::tan(M_PI / 6));
}

QTEST_APPLESS_MAIN(TestCamera)
#include "tst_camera.moc"

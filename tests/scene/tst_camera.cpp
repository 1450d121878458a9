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

QTEST_APPLESS_MAIN(TestCamera)
#include "tst_camera.moc"

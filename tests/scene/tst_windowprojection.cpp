// SPDX-License-Identifier: GPL-3.0-or-later
// Rays through window positions and back.
#include "mesh/picking/matrix4d.h"
#include "scene/camera.h"
#include "scene/windowprojection.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr QSize viewSize(1024, 768);

// Where a world point shows, in double: a float projection of points near the eye is itself off
// by pixels.
QPointF exactWindowPosition(const QMatrix4x4 &projection, const QMatrix4x4 &view, const Vec3d &p)
{
    const Vec3d device = (Matrix4d(projection) * Matrix4d(view)).mapPoint(p);
    return QPointF(viewSize.width() * (device.x + 1) / 2, viewSize.height() * (1 - device.y) / 2);
}

} // namespace

class TestWindowProjection : public QObject
{
    Q_OBJECT

private slots:
    void windowRayReturnsToItsPixel_data();
    void windowRayReturnsToItsPixel();
    void windowCentreLooksAtTheCentre();
    void brokenCameraCastsNoRay();
};

void TestWindowProjection::windowRayReturnsToItsPixel_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVector3D>("center");
    QTest::newRow("reset camera") << 0.0 << 0.0 << 150.0 << QVector3D();
    QTest::newRow("turned") << 123.4 << -56.7 << 150.0 << QVector3D(3, -2, 7);
    QTest::newRow("close") << 10.0 << 20.0 << 0.05 << QVector3D(40, 0, 0);
    QTest::newRow("far") << 300.0 << 85.0 << 20000.0 << QVector3D();
    QTest::newRow("straight down") << 0.0 << -90.0 << 150.0 << QVector3D();
}

void TestWindowProjection::windowRayReturnsToItsPixel()
{
    // Points along the ray show at the pixel it was cast through, to a tiny fraction of a pixel;
    // a float unprojection misses by several pixels at the reset camera.
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, distance);
    QFETCH(QVector3D, center);
    const CameraPose camera = orbitCamera(azimuth, elevation, distance, center);
    const QMatrix4x4 projection = perspectiveProjection(viewSize.width(), viewSize.height());
    QRandomGenerator random(11);
    for (int i = 0; i < 100; ++i) {
        const QPointF pixel(random.bounded(viewSize.width()), random.bounded(viewSize.height()));
        const std::optional<Ray> ray = windowRay(projection, camera.view, pixel, viewSize);
        QVERIFY(ray);
        QVERIFY(std::abs(length(ray->direction) - 1) < 1e-12);
        for (const double t : {0.0, distance * 0.5, distance, distance * 3}) {
            const QPointF back = exactWindowPosition(projection, camera.view, ray->at(t));
            QVERIFY2(QLineF(back, pixel).length() < 1e-4,
                     qPrintable(QStringLiteral("%1, %2 came back at %3, %4 from t %5")
                                    .arg(pixel.x())
                                    .arg(pixel.y())
                                    .arg(back.x())
                                    .arg(back.y())
                                    .arg(t)));
        }
    }
}

void TestWindowProjection::windowCentreLooksAtTheCentre()
{
    const QVector3D center(5, -3, 2);
    const CameraPose camera = orbitCamera(30, -20, 150, center);
    const std::optional<Ray> ray =
        windowRay(perspectiveProjection(viewSize.width(), viewSize.height()), camera.view,
                  QPointF(viewSize.width() / 2.0, viewSize.height() / 2.0), viewSize);
    QVERIFY(ray);
    const Vec3d toCenter = Vec3d(center) - ray->origin;
    QVERIFY(length(cross(toCenter, ray->direction)) < 1e-4);
    QVERIFY(dot(toCenter, ray->direction) > 149);
    QVERIFY(length(ray->origin - Vec3d(camera.position)) < 0.0011); // on the near plane
}

void TestWindowProjection::brokenCameraCastsNoRay()
{
    const CameraPose camera =
        orbitCamera(0, 0, std::numeric_limits<double>::quiet_NaN(), QVector3D());
    QVERIFY(
        !windowRay(perspectiveProjection(100, 100), camera.view, QPointF(50, 50), QSize(100, 100)));
}

QTEST_APPLESS_MAIN(TestWindowProjection)
#include "tst_windowprojection.moc"

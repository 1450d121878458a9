// What the mouse works with, without a view: rays through window positions and back, the label
// boxes, the grab radius and the camera moves of dragging and the wheel.
#include "mesh/picking/matrix4d.h"
#include "scene/camera.h"
#include "scene/labelgeometry.h"
#include "scene/navigation.h"
#include "scene/pointgrab.h"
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

class TestScenePicking : public QObject
{
    Q_OBJECT

private slots:
    void windowRayReturnsToItsPixel_data();
    void windowRayReturnsToItsPixel();
    void windowCentreLooksAtTheCentre();
    void brokenCameraCastsNoRay();
    void labelAt_data();
    void labelAt();
    void grabbedPoints_data();
    void grabbedPoints();
    void orbit_data();
    void orbit();
    void pan();
    void wheelSteps_data();
    void wheelSteps();
};

void TestScenePicking::windowRayReturnsToItsPixel_data()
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

void TestScenePicking::windowRayReturnsToItsPixel()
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

void TestScenePicking::windowCentreLooksAtTheCentre()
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

void TestScenePicking::brokenCameraCastsNoRay()
{
    const CameraPose camera =
        orbitCamera(0, 0, std::numeric_limits<double>::quiet_NaN(), QVector3D());
    QVERIFY(
        !windowRay(perspectiveProjection(100, 100), camera.view, QPointF(50, 50), QSize(100, 100)));
}

void TestScenePicking::labelAt_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("label");
    // One label reacts only on 4 < x < 136, 4 < y < 134.
    QTest::newRow("top left") << QPoint(5, 5) << 1 << 0;
    QTest::newRow("left of it") << QPoint(4, 50) << 1 << -1;
    QTest::newRow("right edge") << QPoint(135, 50) << 1 << 0;
    QTest::newRow("right of it") << QPoint(136, 50) << 1 << -1;
    QTest::newRow("above it") << QPoint(50, 4) << 1 << -1;
    QTest::newRow("bottom edge") << QPoint(50, 133) << 1 << 0;
    QTest::newRow("below it") << QPoint(50, 134) << 1 << -1;
    // The third of three spans 274 < y < 404.
    QTest::newRow("third, top") << QPoint(50, 275) << 3 << 2;
    QTest::newRow("above the third") << QPoint(50, 274) << 3 << -1;
    QTest::newRow("third, bottom") << QPoint(50, 403) << 3 << 2;
    QTest::newRow("below the third") << QPoint(50, 404) << 3 << -1;
    QTest::newRow("where a third would be") << QPoint(50, 300) << 2 << -1;
    QTest::newRow("no labels") << QPoint(50, 50) << 0 << -1;
}

void TestScenePicking::labelAt()
{
    QFETCH(QPoint, position);
    QFETCH(int, labels);
    QFETCH(int, label);
    QCOMPARE(::labelAt(position, labels), label);
}

void TestScenePicking::grabbedPoints_data()
{
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<int>>("grabbed");

    // At the reset camera, in a 200 x 200 view, the origin shows at pixel (100, 100) and a
    // point 150 * tan(30 degrees) / 100 = 0.866 mm to the right one pixel further right.
    const float pixel = float(150 * std::tan(qDegreesToRadians(30.0)) / 100);
    const QVector3D origin(0, 0, 0);
    const QVector3D twoRight(2.5f * pixel, 0, 0); // shows at (102, 100)
    QTest::newRow("13 pixels") << QList<QVector3D>{origin} << QPoint(113, 100) << QList<int>{0};
    QTest::newRow("14 pixels") << QList<QVector3D>{origin} << QPoint(114, 100) << QList<int>{};
    QTest::newRow("9, 9 is 12.7 pixels")
        << QList<QVector3D>{origin} << QPoint(109, 91) << QList<int>{0};
    QTest::newRow("10, 10 is 14.1 pixels")
        << QList<QVector3D>{origin} << QPoint(110, 90) << QList<int>{};
    QTest::newRow("both near, in order")
        << QList<QVector3D>{twoRight, origin} << QPoint(101, 100) << QList<int>{0, 1};
    QTest::newRow("one of two") << QList<QVector3D>{origin, twoRight} << QPoint(114, 100)
                                << QList<int>{1};
    // Behind the eye a point maps through the centre to the mirrored side: not on screen.
    QTest::newRow("behind the eye")
        << QList<QVector3D>{QVector3D(0, 0, 300)} << QPoint(100, 100) << QList<int>{};
}

void TestScenePicking::grabbedPoints()
{
    QFETCH(QList<QVector3D>, points);
    QFETCH(QPoint, press);
    QFETCH(QList<int>, grabbed);
    const QMatrix4x4 mvp = perspectiveProjection(200, 200) * orbitCamera(0, 0, 150, {}).view;
    QCOMPARE(::grabbedPoints(points, mvp, QSize(200, 200), press), grabbed);
}

void TestScenePicking::orbit_data()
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

void TestScenePicking::orbit()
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

void TestScenePicking::pan()
{
    // Eye 150 in front of the centre: 80 pixels right move the centre 150 * 80 / 800 = 15 mm
    // left, 14 pixels down move it 2 mm up, whatever the distance.
    QCOMPARE(panned(QVector3D(), QVector3D(0, 0, 150), QPoint(80, 14)), QVector3D(-15, 2, 0));
    QCOMPARE(panned(QVector3D(1, 1, 1), QVector3D(1, 1, 301), QPoint(80, 14)),
             QVector3D(-29, 3, 1));
    // From the side (eye on +x) sideways is along z; the eye's height does not count.
    QCOMPARE(panned(QVector3D(), QVector3D(150, 70, 0), QPoint(-80, 0)), QVector3D(0, 0, -15));
}

void TestScenePicking::wheelSteps_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("distance");
    QTest::newRow("toward the user") << -120 << 150 * std::pow(1.1, 5);
    QTest::newRow("a small step toward") << -15 << 150 * std::pow(1.1, 5);
    QTest::newRow("away") << 120 << 150 * std::pow(0.909090909, 5);
    QTest::newRow("a large step away") << 960 << 150 * std::pow(0.909090909, 5);
    QTest::newRow("no turn") << 0 << 150.0;
}

void TestScenePicking::wheelSteps()
{
    QFETCH(int, delta);
    QFETCH(double, distance);
    double zoomed = 150;
    for (int step = 0; step < 5; ++step)
        zoomed *= wheelZoomFactor(delta);
    QCOMPARE(zoomed, distance);
}

QTEST_GUILESS_MAIN(TestScenePicking)
#include "tst_scenepicking.moc"

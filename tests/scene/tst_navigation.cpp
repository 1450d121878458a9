// The camera moves of dragging and the wheel.
#include "scene/navigation.h"

#include <QtTest>

#include <cmath>

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void orbit_data();
    void orbit();
    void pan();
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

void TestNavigation::pan()
{
    // Eye 150 in front of the centre: 80 pixels right move the centre 150 * 80 / 800 = 15 mm
    // left, 14 pixels down move it 2 mm up, whatever the distance.
    QCOMPARE(panned(QVector3D(), QVector3D(0, 0, 150), QPoint(80, 14)), QVector3D(-15, 2, 0));
    QCOMPARE(panned(QVector3D(1, 1, 1), QVector3D(1, 1, 301), QPoint(80, 14)),
             QVector3D(-29, 3, 1));
    // From the side (eye on +x) sideways is along z; the eye's height does not count.
    QCOMPARE(panned(QVector3D(), QVector3D(150, 70, 0), QPoint(-80, 0)), QVector3D(0, 0, -15));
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

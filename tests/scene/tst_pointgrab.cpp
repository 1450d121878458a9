// SPDX-License-Identifier: GPL-3.0-or-later
// Which points of the current set a press grabs.
#include "scene/camera.h"
#include "scene/pointgrab.h"

#include <QtTest>

#include <cmath>

class TestPointGrab : public QObject
{
    Q_OBJECT

private slots:
    void grabbedPoints_data();
    void grabbedPoints();
};

void TestPointGrab::grabbedPoints_data()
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

void TestPointGrab::grabbedPoints()
{
    QFETCH(QList<QVector3D>, points);
    QFETCH(QPoint, press);
    QFETCH(QList<int>, grabbed);
    const QMatrix4x4 mvp = perspectiveProjection(200, 200) * orbitCamera(0, 0, 150, {}).view;
    QCOMPARE(::grabbedPoints(points, mvp, QSize(200, 200), press), grabbed);
}

QTEST_APPLESS_MAIN(TestPointGrab)
#include "tst_pointgrab.moc"

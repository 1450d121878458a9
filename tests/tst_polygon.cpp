// SPDX-License-Identifier: GPL-3.0-or-later
// The area of a picked polygon and the triangles that fill it, convex or not, flat or not.
#include "points/polygon.h"

#include <QMatrix4x4>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// A U of 30 x 30 mm with a notch of 10 x 20 mm from the top: 700 square millimetres.
const QList<QVector3D> uShape{{0, 0, 0},   {30, 0, 0},  {30, 30, 0}, {20, 30, 0},
                              {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}};

QList<QVector3D> reversed(QList<QVector3D> corners)
{
    std::reverse(corners.begin(), corners.end());
    return corners;
}

QList<QVector3D> placed(const QList<QVector3D> &corners, const QMatrix4x4 &placement)
{
    QList<QVector3D> moved;
    for (const QVector3D &corner : corners)
        moved << placement.map(corner);
    return moved;
}

// A comb: four teeth of 2 x 10 with gaps of 2 between them, on a back of 14 x 2.
QList<QVector3D> comb()
{
    QList<QVector3D> corners{{0, 0, 0}, {14, 0, 0}};
    for (int tooth = 3; tooth >= 0; --tooth) {
        const float x = 4.0f * float(tooth);
        corners << QVector3D(x + 2, 12, 0) << QVector3D(x, 12, 0);
        if (tooth > 0)
            corners << QVector3D(x, 2, 0) << QVector3D(x - 2, 2, 0);
    }
    return corners;
}

QVector3D cross(const QList<QVector3D> &c, int a, int b, int d)
{
    return QVector3D::crossProduct(c[b] - c[a], c[d] - c[a]);
}

} // namespace

class TestPolygon : public QObject
{
    Q_OBJECT

private slots:
    void enclosedArea_data();
    void enclosedArea();
    void trianglesCoverThePolygonOnly_data();
    void trianglesCoverThePolygonOnly();
    void fanWhereClippingCannotHelp_data();
    void fanWhereClippingCannotHelp();
    void polygonCrossingItselfIsFilled();
};

void TestPolygon::enclosedArea_data()
{
    QTest::addColumn<QList<QVector3D>>("corners");
    QTest::addColumn<double>("area");

    QTest::newRow("square") << QList<QVector3D>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}
                            << 100.0;
    QTest::newRow("U, concave") << uShape << 700.0;
    QTest::newRow("U, clockwise") << reversed(uShape) << 700.0;
    QMatrix4x4 tilted;
    tilted.translate(100, -50, 7);
    tilted.rotate(63, 1, 2, 3);
    QTest::newRow("U, tilted in space") << placed(uShape, tilted) << 700.0;
    // Corners alternately 3 above and below the plane z = 0: its projection there.
    QTest::newRow("saddle, off one plane")
        << QList<QVector3D>{{0, 0, 3}, {10, 0, -3}, {10, 10, 3}, {0, 10, -3}} << 100.0;
    QTest::newRow("square of 10 micrometres, far from the origin")
        << QList<QVector3D>{{1, 1, 1}, {1.00001f, 1, 1}, {1.00001f, 1.00001f, 1}, {1, 1.00001f, 1}}
        << 1.00001 * 1.00001 * 1e-10;
    QTest::newRow("collinear") << QList<QVector3D>{{0, 0, 0}, {5, 5, 5}, {10, 10, 10}} << 0.0;
}

void TestPolygon::enclosedArea()
{
    QFETCH(QList<QVector3D>, corners);
    QFETCH(double, area);
    // The corners themselves are floats: that is the precision to expect.
    QVERIFY2(std::fabs(::enclosedArea(corners) - area) <= 1e-5 * area + 1e-12,
             qPrintable(QString::number(::enclosedArea(corners), 'g', 10)));
}

void TestPolygon::trianglesCoverThePolygonOnly_data()
{
    QTest::addColumn<QList<QVector3D>>("corners");

    QTest::newRow("square") << QList<QVector3D>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    QTest::newRow("U") << uShape;
    QTest::newRow("U, clockwise") << reversed(uShape);
    QMatrix4x4 upright;
    upright.rotate(90, 1, 0, 0);
    QTest::newRow("U, upright") << placed(uShape, upright);
    QTest::newRow("comb") << comb();
    QTest::newRow("a corner picked twice")
        << QList<QVector3D>{{0, 0, 0},   {30, 0, 0},  {30, 30, 0}, {30, 30, 0}, {20, 30, 0},
                            {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}};
    QTest::newRow("a corner on a straight edge")
        << QList<QVector3D>{{0, 0, 0},   {15, 0, 0},  {30, 0, 0},  {30, 30, 0}, {20, 30, 0},
                            {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}};
}

// n - 2 triangles, each turning the polygon's way, whose areas add up to the polygon's: they
// cover it once and reach nowhere beyond.
void TestPolygon::trianglesCoverThePolygonOnly()
{
    QFETCH(QList<QVector3D>, corners);
    const QList<int> triangles = polygonTriangles(corners);
    QCOMPARE(triangles.size(), 3 * (corners.size() - 2));
    QVector3D normal;
    for (int i = 1; i + 1 < corners.size(); ++i)
        normal += cross(corners, 0, i, i + 1);
    double sum = 0;
    for (qsizetype t = 0; t < triangles.size(); t += 3) {
        const QVector3D n = cross(corners, triangles[t], triangles[t + 1], triangles[t + 2]);
        QVERIFY2(QVector3D::dotProduct(n, normal) >= -1e-3f, qPrintable(QString::number(t / 3)));
        sum += double(n.length()) / 2;
    }
    QVERIFY2(std::fabs(sum - ::enclosedArea(corners)) < 1e-3, qPrintable(QString::number(sum)));
}

void TestPolygon::fanWhereClippingCannotHelp_data()
{
    QTest::addColumn<QList<QVector3D>>("corners");
    QTest::newRow("all on a line") << QList<QVector3D>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    QList<QVector3D> circle;
    for (int i = 0; i <= maxEarClippedCorners; ++i) {
        const double angle = 2 * M_PI * i / (maxEarClippedCorners + 1);
        circle << QVector3D(float(std::cos(angle)), float(std::sin(angle)), 0);
    }
    QTest::newRow("more corners than are clipped") << circle;
    QTest::newRow("crossing itself, no area")
        << QList<QVector3D>{{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}};
}

void TestPolygon::fanWhereClippingCannotHelp()
{
    QFETCH(QList<QVector3D>, corners);
    QCOMPARE(polygonTriangles(corners), fanTriangles(corners.size()));
}

// A five-pointed star drawn in one stroke has no ear at some point: the clipping still ends.
void TestPolygon::polygonCrossingItselfIsFilled()
{
    QList<QVector3D> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = 4 * M_PI * i / 5;
        star << QVector3D(float(std::cos(angle)), float(std::sin(angle)), 0);
    }
    QCOMPARE(polygonTriangles(star).size(), 9);
}

QTEST_APPLESS_MAIN(TestPolygon)
#include "tst_polygon.moc"

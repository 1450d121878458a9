// SPDX-License-Identifier: GPL-3.0-or-later
// The three measurements of picked points, as values and as the window shows them.
#include "points/measurement.h"

#include <QtTest>

namespace {

// An arm whose unit vector, dotted with itself in single precision, comes out just above 1.
const QVector3D arm(17.8611069f, 91.3071289f, -70.6542816f);

} // namespace

class TestMeasurements : public QObject
{
    Q_OBJECT

private slots:
    void shownValue_data();
    void shownValue();
    void shownInTheScansUnit_data();
    void shownInTheScansUnit();
    void areaSetClosesTheFanAroundItsCentroid();
    void areaSetIsFilledWithinItsOutline();
    void tooFewPointsMeasureNothing_data();
    void tooFewPointsMeasureNothing();
};

void TestMeasurements::shownValue_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<QString>("shown");

    const QList<QVector3D> rightTriangle{{0, 0, 0}, {30, 0, 0}, {30, 40, 0}};
    const int distance = PointCloud::Distance, angle = PointCloud::Angle, area = PointCloud::Area;

    QTest::newRow("distance: 30 and 40 mm") << distance << rightTriangle << "70";
    QTest::newRow("distance: four significant digits")
        << distance << QList<QVector3D>{{0, 0, 0}, {1, 1, 1}} << "1.732";
    QTest::newRow("distance: coincident points add nothing")
        << distance << QList<QVector3D>{{1, 2, 3}, {1, 2, 3}, {4, 6, 3}, {4, 6, 3}} << "5";
    QTest::newRow("distance: ten thousand mm in exponent notation")
        << distance << QList<QVector3D>{{-5000, 0, 0}, {5000, 0, 0}} << "1e+04";
    QTest::newRow("distance: below a ten-thousandth")
        << distance << QList<QVector3D>{{0, 0, 0}, {0, 0.00005f, 0}} << "5e-05";

    QTest::newRow("angle: right angle at the middle point") << angle << rightTriangle << "90";
    QTest::newRow("angle: 45 degrees")
        << angle << QList<QVector3D>{{10, 0, 0}, {0, 0, 0}, {10, 10, 0}} << "45";
    QTest::newRow("angle: 45 degrees on a scan in metres")
        << angle << QList<QVector3D>{{1e-6f, 0, 0}, {0, 0, 0}, {1e-6f, 1e-6f, 0}} << "45";
    QTest::newRow("angle: collinear, middle point between")
        << angle << QList<QVector3D>{{0, 0, 0}, arm, 2 * arm} << "180";
    QTest::newRow("angle: collinear, middle point beyond")
        << angle << QList<QVector3D>{{0, 0, 0}, {20, 0, 0}, {10, 0, 0}} << "0";
    QTest::newRow("angle: coincident end points")
        << angle << QList<QVector3D>{{0, 0, 0}, arm, {0, 0, 0}} << "0";

    QTest::newRow("area: triangle of 600 square mm") << area << rightTriangle << "6";
    QTest::newRow("area: square of side 10 mm")
        << area << QList<QVector3D>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}} << "1";
    // Concave: a fan around the centroid counts the notch as well (9.75).
    QTest::newRow("area: U of 30 x 30 mm with a notch of 10 x 20 mm")
        << area << QList<QVector3D>{{0, 0, 0},   {30, 0, 0},  {30, 30, 0}, {20, 30, 0},
                                    {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}}
        << "7";
    QTest::newRow("area: off one plane, its projection")
        << area << QList<QVector3D>{{0, 0, 3}, {10, 0, -3}, {10, 10, 3}, {0, 10, -3}} << "1";
    QTest::newRow("area: square of side 1 m")
        << area << QList<QVector3D>{{0, 0, 0}, {0, 1000, 0}, {0, 1000, 1000}, {0, 0, 1000}}
        << "1e+04";
    QTest::newRow("area: square of side 10 micrometres on a scan in metres")
        << area << QList<QVector3D>{{0, 0, 0}, {1e-5f, 0, 0}, {1e-5f, 1e-5f, 0}, {0, 1e-5f, 0}}
        << "1e-12";
    QTest::newRow("area: collinear") << area << QList<QVector3D>{{0, 0, 0}, arm, 2 * arm} << "0";
    QTest::newRow("area: collinear, turning back")
        << area << QList<QVector3D>{{0, 0, 0}, {30, 0, 0}, {10, 0, 0}} << "0";
    QTest::newRow("area: coincident points")
        << area << QList<QVector3D>{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}} << "0";
}

void TestMeasurements::shownValue()
{
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, points);
    QFETCH(QString, shown);

    const std::optional<Measurement> measured = measure(typeId, points);
    QVERIFY(measured);
    QCOMPARE(formatNumber(measuredQuantity(typeId, measured->value, LengthUnit::Millimetre).value,
                          measurementDigits),
             shown);
}

void TestMeasurements::shownInTheScansUnit_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<LengthUnit>("unit");
    QTest::addColumn<QString>("shown");

    const int distance = PointCloud::Distance, angle = PointCloud::Angle, area = PointCloud::Area;
    const QList<QVector3D> metreLine{{0, 0, 0}, {0.2599f, 0, 0}};
    const QList<QVector3D> square{{0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0.1f, 0}, {0, 0.1f, 0}};
    const QList<QVector3D> rightAngle{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    QTest::newRow("millimetres") << distance << metreLine << LengthUnit::Millimetre << "0.2599 mm";
    QTest::newRow("metres in millimetres")
        << distance << metreLine << LengthUnit::Metre << "259.9 mm";
    QTest::newRow("centimetres") << distance << metreLine << LengthUnit::Centimetre << "2.599 mm";
    QTest::newRow("inches") << distance << QList<QVector3D>{{0, 0, 0}, {0, 0, 2}}
                            << LengthUnit::Inch << "50.8 mm";
    QTest::newRow("unknown: units")
        << distance << metreLine << LengthUnit::Unknown << "0.2599 units";
    QTest::newRow("area: 10 cm square in metres")
        << area << square << LengthUnit::Metre << "100 square centimeters";
    QTest::newRow("area: unknown") << area << square << LengthUnit::Unknown << "0.01 square units";
    QTest::newRow("angle: no unit") << angle << rightAngle << LengthUnit::Metre << "90 degrees";
}

// Lengths and areas are converted from the scan's unit; "unknown" keeps the numbers as they are.
void TestMeasurements::shownInTheScansUnit()
{
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, points);
    QFETCH(LengthUnit, unit);
    QFETCH(QString, shown);

    const std::optional<Measurement> measured = measure(typeId, points);
    QVERIFY(measured);
    QCOMPARE(quantityText(measuredQuantity(typeId, measured->value, unit), measurementDigits),
             shown);
}

void TestMeasurements::areaSetClosesTheFanAroundItsCentroid()
{
    const QList<QVector3D> picked{{0, 0, 0}, {30, 0, 0}, {30, 40, 0}, {0, 40, 0}};
    const std::optional<Measurement> measured = measure(PointCloud::Area, picked);
    QVERIFY(measured);
    QCOMPARE(measured->value, 12.0f);
    const QList<QVector3D> expected{{15, 20, 0}, {0, 0, 0},  {30, 0, 0},
                                    {30, 40, 0}, {0, 40, 0}, {0, 0, 0}};
    QCOMPARE(measured->points, expected);

    // Lines and angles keep the points as picked.
    QCOMPARE(measure(PointCloud::Distance, picked)->points, picked);
    QCOMPARE(measure(PointCloud::Angle, picked.first(3))->points, picked.first(3));
}

// The view fills a stored area set with these triangles: the U's corners alone, not the centroid
// in its notch; a set laid out otherwise (from a hand-written file) as a fan.
void TestMeasurements::areaSetIsFilledWithinItsOutline()
{
    const QList<QVector3D> u{{0, 0, 0},   {30, 0, 0},  {30, 30, 0}, {20, 30, 0},
                             {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}};
    const QList<QVector3D> set = measure(PointCloud::Area, u)->points;
    const QList<int> triangles = areaSetTriangles(set);
    QCOMPARE(triangles.size(), 3 * 6);
    float covered = 0;
    for (qsizetype t = 0; t < triangles.size(); t += 3) {
        QVERIFY(triangles[t] > 0 && triangles[t + 1] > 0 && triangles[t + 2] > 0);
        covered += QVector3D::crossProduct(set[triangles[t + 1]] - set[triangles[t]],
                                           set[triangles[t + 2]] - set[triangles[t]])
                       .length() /
                   2;
    }
    QCOMPARE(covered, 700.0f);

    const QList<QVector3D> handWritten{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    QCOMPARE(areaSetTriangles(handWritten), (QList<int>{0, 1, 2, 0, 2, 3}));
}

void TestMeasurements::tooFewPointsMeasureNothing_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<bool>("measured");

    QTest::newRow("distance of one point") << int(PointCloud::Distance) << 1 << false;
    QTest::newRow("distance of two") << int(PointCloud::Distance) << 2 << true;
    QTest::newRow("angle of two points") << int(PointCloud::Angle) << 2 << false;
    QTest::newRow("angle of three") << int(PointCloud::Angle) << 3 << true;
    QTest::newRow("angle of four points") << int(PointCloud::Angle) << 4 << false;
    QTest::newRow("area of two points") << int(PointCloud::Area) << 2 << false;
    QTest::newRow("area of three") << int(PointCloud::Area) << 3 << true;
    QTest::newRow("an annotation is no measurement") << int(PointCloud::Annotation) << 1 << false;
    QTest::newRow("a kind from a settings file") << 7 << 3 << false;
}

void TestMeasurements::tooFewPointsMeasureNothing()
{
    QFETCH(int, typeId);
    QFETCH(int, pointCount);
    QFETCH(bool, measured);

    QList<QVector3D> points;
    for (int i = 0; i < pointCount; ++i)
        points << QVector3D(float(i), float(i * i), 0);
    QCOMPARE(measure(typeId, points).has_value(), measured);
}

QTEST_APPLESS_MAIN(TestMeasurements)
#include "tst_measurements.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What a set measures as the list, the readout and the exports give it: the value in the window's
// units, a distance's segments, an area's corners.
#include "points/measurement.h"
#include "points/setvalue.h"
#include "pointsetfixtures.h"

#include <QtTest>

Q_DECLARE_METATYPE(LengthUnit)

namespace {

QList<QVector3D> scaled(const QList<QVector3D> &points, float factor)
{
    QList<QVector3D> result;
    for (const QVector3D &p : points)
        result << p * factor;
    return result;
}

const QList<QVector3D> rightAngle{{0, 0, 5}, {30, 0, 5}, {30, 40, 5}};

} // namespace

class TestSetValue : public QObject
{
    Q_OBJECT

private slots:
    void storedValue_data();
    void storedValue();
    void pickedPointsOfAnArea();
};

void TestSetValue::storedValue_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<LengthUnit>("unit");
    QTest::addColumn<QString>("text"); // empty: no value

    const LengthUnit mm = LengthUnit::Millimetre;
    QTest::newRow("two points: no segments")
        << 1 << QList<QVector3D>{{0, 0, 0}, {30, 40, 0}} << mm << "50 mm";
    QTest::newRow("segments") << 1 << rightAngle << mm << "70 mm (30 + 40)";
    // 30 + 40 + 15.23 = 85.23: the segments to the total's two decimals.
    QTest::newRow("segments to the total's decimals")
        << 1 << (rightAngle + QList<QVector3D>{{30, 40, 20.23f}}) << mm
        << "85.23 mm (30.00 + 40.00 + 15.23)";
    QTest::newRow("scan in metres")
        << 1 << scaled(rightAngle, 0.001f) << LengthUnit::Metre << "70 mm (30 + 40)";
    QTest::newRow("unit unknown") << 1 << scaled(rightAngle, 0.001f) << LengthUnit::Unknown
                                  << "0.07 units (0.03 + 0.04)";
    QTest::newRow("exponent form")
        << 1 << QList<QVector3D>{{0, 0, 0}, {6000, 0, 0}, {6000, 8000, 0}} << mm
        << "1.4e+04 mm (6000 + 8000)";
    QTest::newRow("angle") << 2 << rightAngle << mm << "90 degrees";
    QTest::newRow("area as stored")
        << 3 << areaSetPoints({{0, 0, 0}, {30, 0, 0}, {30, 40, 0}}) << mm << "6 square centimeters";
    QTest::newRow("area, unit unknown") << 3 << areaSetPoints({{0, 0, 0}, {30, 0, 0}, {30, 40, 0}})
                                        << LengthUnit::Unknown << "600 square units";
    QTest::newRow("annotation") << 0 << QList<QVector3D>{{1, 2, 3}} << mm << "";
    QTest::newRow("angle of two points") << 2 << rightAngle.first(2) << mm << "";
    QTest::newRow("distance of one point") << 1 << rightAngle.first(1) << mm << "";
    QTest::newRow("kind from a settings file") << 7 << rightAngle << mm << "";
}

void TestSetValue::storedValue()
{
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, points);
    QFETCH(LengthUnit, unit);
    QFETCH(QString, text);

    const std::optional<SetValue> value = storedSetValue(storedSet("x", typeId, points), unit);
    QCOMPARE(value.has_value(), !text.isEmpty());
    if (value)
        QCOMPARE(valueText(*value), text);
}

// An area keeps its centroid and its first corner again for drawing; the user picked the corners.
void TestSetValue::pickedPointsOfAnArea()
{
    const QList<QVector3D> corners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    QCOMPARE(pickedPoints(storedSet("a", PointCloud::Area, areaSetPoints(corners))), corners);
    // Laid out otherwise (by hand in a settings file): as it is.
    QCOMPARE(pickedPoints(storedSet("a", PointCloud::Area, corners)), corners);
    QCOMPARE(pickedPoints(storedSet("d", PointCloud::Distance, rightAngle)), rightAngle);
}

QTEST_APPLESS_MAIN(TestSetValue)
#include "tst_setvalue.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// A scan's length unit: its names, the guess for scans that state none, and lengths as shown.
#include "mesh/lengthunit.h"

#include <QtTest>

class TestLengthUnit : public QObject
{
    Q_OBJECT

private slots:
    void keysRoundTrip();
    void guess_data();
    void guess();
    void lengthText_data();
    void lengthText();
};

void TestLengthUnit::keysRoundTrip()
{
    for (const LengthUnit unit : allLengthUnits)
        QCOMPARE(unitFromKey(unitKey(unit)), unit);
    QCOMPARE(unitKey(LengthUnit::Inch), QStringLiteral("in"));
    QCOMPARE(unitFromKey(QStringLiteral("M")), std::nullopt);
    QCOMPARE(unitFromKey(QString()), std::nullopt);
}

void TestLengthUnit::guess_data()
{
    QTest::addColumn<double>("diagonal");
    QTest::addColumn<LengthUnit>("unit");
    QTest::newRow("a tablet in metres") << 0.09 << LengthUnit::Metre;
    QTest::newRow("a statue in metres") << 1.7 << LengthUnit::Metre;
    QTest::newRow("just below 5") << 4.999 << LengthUnit::Metre;
    QTest::newRow("5 and more: millimetres") << 5.0 << LengthUnit::Millimetre;
    QTest::newRow("a tablet in millimetres") << 90.0 << LengthUnit::Millimetre;
    QTest::newRow("empty or a single point") << 0.0 << LengthUnit::Millimetre;
}

void TestLengthUnit::guess()
{
    QFETCH(double, diagonal);
    QFETCH(LengthUnit, unit);
    QCOMPARE(guessedUnit(diagonal), unit);
}

void TestLengthUnit::lengthText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<LengthUnit>("unit");
    QTest::addColumn<QString>("text");
    const LengthUnit mm = LengthUnit::Millimetre;
    QTest::newRow("integer") << 100.0 << mm << QStringLiteral("100 mm");
    QTest::newRow("fraction") << 0.5 << mm << QStringLiteral("0.5 mm");
    QTest::newRow("rounded to six digits") << 123.45678 << mm << QStringLiteral("123.457 mm");
    QTest::newRow("a million in exponent form") << 1e6 << mm << QStringLiteral("1e+06 mm");
    QTest::newRow("zero") << 0.0 << mm << QStringLiteral("0 mm");
    // As the Information box gets it: a float widened.
    QTest::newRow("metres") << double(0.2599f) << LengthUnit::Metre << QStringLiteral("259.9 mm");
    QTest::newRow("a statue in metres") << 1.6 << LengthUnit::Metre << QStringLiteral("1600 mm");
    QTest::newRow("centimetres") << 7.25 << LengthUnit::Centimetre << QStringLiteral("72.5 mm");
    QTest::newRow("inches") << 3.0 << LengthUnit::Inch << QStringLiteral("76.2 mm");
    QTest::newRow("unknown") << 0.2599 << LengthUnit::Unknown << QStringLiteral("0.2599 units");
}

void TestLengthUnit::lengthText()
{
    QFETCH(double, value);
    QFETCH(LengthUnit, unit);
    QFETCH(QString, text);
    QCOMPARE(::lengthText(value, unit), text);
}

QTEST_APPLESS_MAIN(TestLengthUnit)
#include "tst_lengthunit.moc"

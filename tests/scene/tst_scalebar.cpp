// SPDX-License-Identifier: GPL-3.0-or-later
// The scale bar of an orthographic view: a round length as long as fits, labelled as it fits.
#include "scene/scalebar.h"

#include <QtTest>

class TestScaleBar : public QObject
{
    Q_OBJECT

private slots:
    void roundLengths_data();
    void roundLengths();
    void noBar();
};

void TestScaleBar::roundLengths_data()
{
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<LengthUnit>("unit");
    QTest::addColumn<double>("maxPixels");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<QString>("label");
    const LengthUnit mm = LengthUnit::Millimetre;
    // 10 pixels per millimetre: 1:1 at 254 dots per inch.
    QTest::newRow("5 mm") << 10.0 << mm << 60.0 << 50.0 << "5 mm";
    QTest::newRow("2 cm") << 10.0 << mm << 200.0 << 200.0 << "2 cm";
    QTest::newRow("1 cm: exactly at the limit") << 10.0 << mm << 100.0 << 100.0 << "1 cm";
    QTest::newRow("50 cm") << 1.0 << mm << 700.0 << 500.0 << "50 cm";
    QTest::newRow("2 m") << 0.1 << mm << 300.0 << 200.0 << "2 m";
    QTest::newRow("half a millimetre") << 200.0 << mm << 150.0 << 100.0 << "0.5 mm";
    QTest::newRow("a metre scan: 20 cm")
        << 1000.0 << LengthUnit::Metre << 250.0 << 200.0 << "20 cm";
    QTest::newRow("an inch scan in millimetres")
        << 25.4 << LengthUnit::Inch << 60.0 << 50.0 << "5 cm";
    QTest::newRow("unknown unit: units")
        << 3.0 << LengthUnit::Unknown << 100.0 << 60.0 << "20 units";
}

void TestScaleBar::roundLengths()
{
    QFETCH(double, pixelsPerUnit);
    QFETCH(LengthUnit, unit);
    QFETCH(double, maxPixels);
    QFETCH(double, pixels);
    QFETCH(QString, label);
    const std::optional<ScaleBar> bar = scaleBar(pixelsPerUnit, unit, maxPixels);
    QVERIFY(bar);
    QCOMPARE(bar->label, label);
    QVERIFY2(qAbs(bar->pixels - pixels) < 1e-9 * pixels, qPrintable(QString::number(bar->pixels)));
}

void TestScaleBar::noBar()
{
    QVERIFY(!scaleBar(0, LengthUnit::Millimetre, 100));
    QVERIFY(!scaleBar(10, LengthUnit::Millimetre, 0));
    QVERIFY(!scaleBar(qInf(), LengthUnit::Millimetre, 100));
}

QTEST_APPLESS_MAIN(TestScaleBar)
#include "tst_scalebar.moc"

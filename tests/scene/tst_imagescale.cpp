// SPDX-License-Identifier: GPL-3.0-or-later
// Images at a stated scale: the scale's text, pixels per unit and the part of the plane shown.
#include "scene/imagescale.h"

#include <QtTest>

class TestImageScale : public QObject
{
    Q_OBJECT

private slots:
    void parseScale_data();
    void parseScale();
    void pixelsPerUnit();
    void imageAroundTheArtefactKeepsTheScale();
};

void TestImageScale::parseScale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("scale"); // 0: none
    QTest::newRow("1:1") << "1:1" << 1.0;
    QTest::newRow("1:5") << "1:5" << 0.2;
    QTest::newRow("2:1") << "2:1" << 2.0;
    QTest::newRow("blanks, decimals") << " 1 : 2.5 " << 0.4;
    QTest::newRow("no colon") << "1/5" << 0.0;
    QTest::newRow("zero") << "1:0" << 0.0;
    QTest::newRow("negative") << "-1:5" << 0.0;
    QTest::newRow("words") << "half" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestImageScale::parseScale()
{
    QFETCH(QString, text);
    QFETCH(double, scale);
    const std::optional<double> parsed = ::parseScale(text);
    QCOMPARE(parsed.value_or(0), scale);
}

// 254 dots per inch are 10 per millimetre: at 1:1 a millimetre scan shows 10 pixels per unit, a
// metre scan 10000, and at 1:10 a tenth of that.
void TestImageScale::pixelsPerUnit()
{
    QCOMPARE(pixelsPerUnitAt(1, 254, 1), 10.0);
    QCOMPARE(pixelsPerUnitAt(0.1, 254, 1000), 1000.0);
    QCOMPARE(pixelsPerUnitAt(2, 300, 25.4), 600.0);
}

// Around an outline 60 x 40 units off the centre, at 10 pixels a unit with 5 % margins and a band
// of 30 pixels: the image holds the outline and its margins, and maps exactly 10 pixels to a unit.
void TestImageScale::imageAroundTheArtefactKeepsTheScale()
{
    const ViewRegion outline{10, 70, -5, 35};
    const ScaledImage image = imageAroundOutline(outline, 10, 0.05, 30);
    QCOMPARE(image.size, QSize(660, 460 + 30));
    QCOMPARE((image.region.right - image.region.left) * 10, 660.0);
    QCOMPARE((image.region.top - image.region.bottom) * 10, 490.0);
    QCOMPARE(image.region.left, 7.0);
    QCOMPARE(image.region.top, 38.0);
    QCOMPARE(image.region.bottom, -8.0 - 3);

    // A vertex missed by the scanner has no place in the outline.
    const CameraPose front = orbitCamera(0, 0, 150, QVector3D());
    const ViewRegion seen =
        artefactOutline({{-30, -20, 5}, {30, 20, -5}, {float(qInf()), 0, 0}}, QMatrix4x4(), front);
    QCOMPARE(seen.left, -30.0);
    QCOMPARE(seen.right, 30.0);
    QCOMPARE(seen.bottom, -20.0);
    QCOMPARE(seen.top, 20.0);
}

QTEST_APPLESS_MAIN(TestImageScale)
#include "tst_imagescale.moc"

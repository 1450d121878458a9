// SPDX-License-Identifier: GPL-3.0-or-later
// The colour a new annotation is offered: one that stands out on the artefact.
#include "points/annotationcolor.h"

#include <QtTest>

class TestAnnotationColor : public QObject
{
    Q_OBJECT

private slots:
    void contrastingColor_data();
    void contrastingColor();
    void typicalColor();
};

void TestAnnotationColor::contrastingColor_data()
{
    QTest::addColumn<QColor>("artefact");
    QTest::addColumn<double>("contrast"); // at least

    // Text on a page needs 4.5; a point on an artefact of mid-tones gets what is there.
    QTest::newRow("white scan") << QColor(Qt::white) << 4.5;
    QTest::newRow("black scan") << QColor(Qt::black) << 4.5;
    QTest::newRow("grey") << QColor(128, 128, 128) << 3.0;
    QTest::newRow("clay") << QColor(180, 120, 80) << 2.5;
    QTest::newRow("bronze patina") << QColor(70, 130, 110) << 2.5;
    QTest::newRow("red") << QColor(Qt::red) << 2.5;
}

// Strong, of a hue far from a coloured artefact's, never the blue of the points being picked.
void TestAnnotationColor::contrastingColor()
{
    QFETCH(QColor, artefact);
    QFETCH(double, contrast);

    const QColor offered = ::contrastingColor(artefact);
    QVERIFY2(contrastRatio(offered, artefact) >= contrast,
             qPrintable(offered.name() + QString::number(contrastRatio(offered, artefact))));
    QCOMPARE(offered.hslSaturation(), 255);
    if (artefact.hslSaturation() > 64) {
        const int apart = std::abs(offered.hslHue() - artefact.hslHue()) % 360;
        QVERIFY2(std::min(apart, 360 - apart) >= 90, qPrintable(offered.name()));
    }
    QVERIFY(std::abs(offered.hslHue() - 240) > 20);
}

void TestAnnotationColor::typicalColor()
{
    QCOMPARE(::typicalColor({}, Qt::yellow), QColor(Qt::yellow));
    // A scan red on one side, blue on the other.
    QList<QVector3D> colors;
    for (int i = 0; i < 100000; ++i)
        colors << (i < 50000 ? QVector3D(1, 0, 0) : QVector3D(0, 0, 1));
    const QColor mean = ::typicalColor(colors, Qt::yellow);
    QVERIFY(std::abs(mean.redF() - 0.5) < 0.01 && std::abs(mean.blueF() - 0.5) < 0.01);
    QCOMPARE(mean.green(), 0);
}

QTEST_APPLESS_MAIN(TestAnnotationColor)
#include "tst_annotationcolor.moc"

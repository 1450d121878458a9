// SPDX-License-Identifier: GPL-3.0-or-later
// The mipmap levels the view makes of a texture before it goes up.
#include "view/mipmaplevels.h"

#include <QtTest>

class TestMipmapLevels : public QObject
{
    Q_OBJECT

private slots:
    void halvesToOnePixel_data();
    void halvesToOnePixel();
    void eachPixelIsTheMeanOfFourAbove();
    void largeImagesAreSplitAmongTheCores();
};

void TestMipmapLevels::halvesToOnePixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QSize>>("levels");
    QTest::newRow("square") << QSize(8, 8) << QList<QSize>{{4, 4}, {2, 2}, {1, 1}};
    QTest::newRow("odd sides round down") << QSize(5, 3) << QList<QSize>{{2, 1}, {1, 1}};
    QTest::newRow("one pixel high") << QSize(4, 1) << QList<QSize>{{2, 1}, {1, 1}};
    QTest::newRow("one pixel wide") << QSize(1, 6) << QList<QSize>{{1, 3}, {1, 1}};
    QTest::newRow("one pixel") << QSize(1, 1) << QList<QSize>();
}

void TestMipmapLevels::halvesToOnePixel()
{
    QFETCH(QSize, size);
    QFETCH(QList<QSize>, levels);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage image(size, format);
        image.fill(Qt::gray);
        QList<QSize> made;
        for (const QImage &level : mipmapLevels(image)) {
            made << level.size();
            QCOMPARE(level.format(), format);
            QCOMPARE(level.pixel(0, 0), image.pixel(0, 0));
        }
        QCOMPARE(made, levels);
    }
}

// Each channel on its own, rounded to nearest, alpha with them; a last odd column and row are
// left out, and a side of one pixel stands for both neighbours.
void TestMipmapLevels::eachPixelIsTheMeanOfFourAbove()
{
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 255)); // the odd column and row: never seen below
    image.setPixel(0, 0, qRgba(0, 10, 255, 255));
    image.setPixel(1, 0, qRgba(1, 20, 255, 0));
    image.setPixel(0, 1, qRgba(1, 30, 0, 255));
    image.setPixel(1, 1, qRgba(0, 41, 0, 0));
    const QList<QImage> levels = mipmapLevels(image);
    QCOMPARE(levels.size(), 1);
    QCOMPARE(levels[0].size(), QSize(1, 1));
    // 0.5 rounds up; 25.25 down.
    QCOMPARE(levels[0].pixel(0, 0), qRgba(1, 25, 128, 128));

    QImage column(1, 2, QImage::Format_RGB32);
    column.setPixel(0, 0, qRgb(100, 0, 7));
    column.setPixel(0, 1, qRgb(200, 255, 8));
    QCOMPARE(mipmapLevels(column).first().pixel(0, 0), qRgb(150, 128, 8));
}

// Rows shared out among threads each make the rows of their part, no more, no fewer.
void TestMipmapLevels::largeImagesAreSplitAmongTheCores()
{
    QImage image(1030, 1030, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x / 2 % 256, y / 2 % 256, (x / 2 + y / 2) % 256));
    const QImage below = mipmapLevels(image).first();
    QCOMPARE(below.size(), QSize(515, 515));
    for (int y = 0; y < below.height(); ++y)
        for (int x = 0; x < below.width(); ++x)
            QCOMPARE(below.pixel(x, y), qRgb(x % 256, y % 256, (x + y) % 256));
}

QTEST_APPLESS_MAIN(TestMipmapLevels)
#include "tst_mipmaplevels.moc"

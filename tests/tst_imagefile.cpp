// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/imagefile.h"
#include "imageresolution.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestImageFile : public QObject
{
    Q_OBJECT
private slots:
    void pngKeepsEveryPixelAndTheResolution_data();
    void pngKeepsEveryPixelAndTheResolution();
};

void TestImageFile::pngKeepsEveryPixelAndTheResolution_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("dotsPerMetre");
    QTest::newRow("one pixel") << QSize(1, 1) << QImage::Format_RGB32 << 3780;
    QTest::newRow("odd sides") << QSize(17, 5) << QImage::Format_RGB32 << 11811;
    QTest::newRow("rows longer than tall") << QSize(1000, 3) << QImage::Format_RGB32 << 3780;
    QTest::newRow("another format") << QSize(9, 7) << QImage::Format_RGB888 << 3780;
}

void TestImageFile::pngKeepsEveryPixelAndTheResolution()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(int, dotsPerMetre);
    // Noise, which every filter and byte order would spoil somewhere.
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(size.width() * 31 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xff000000 | (random.generate() & 0xffffff);
    }
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    const QImage given = image.convertToFormat(format);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("noise.png"));
    QCOMPARE(writeImage(given, fileName), QString());
    const QImage read(fileName);
    QCOMPARE(read.size(), size);
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
    const std::optional<double> dotsPerInch = statedDotsPerInch(fileName);
    QVERIFY(dotsPerInch);
    QCOMPARE(qRound(*dotsPerInch / 0.0254), dotsPerMetre);
}

QTEST_GUILESS_MAIN(TestImageFile)
#include "tst_imagefile.moc"

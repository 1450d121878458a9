// SPDX-License-Identifier: GPL-3.0-or-later
// What a label shows of its text and where points show on screen.
#include "scene/camera.h"
#include "scene/labelgeometry.h"

#include <QtTest>

#include <cmath>

class TestLabelGeometry : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data();
    void shownText();
    void screenPoint_data();
    void screenPoint();
    void screenPointNearCameraPlane();
};

void TestLabelGeometry::shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const qsizetype most = maxShownLabelCharacters;
    const QString full(most, QLatin1Char('a'));
    const QChar ellipsis(0x2026);
    QTest::newRow("short") << QStringLiteral("Rim, 3 cm") << QStringLiteral("Rim, 3 cm");
    QTest::newRow("as long as is shown") << full << full;
    // A label of 41 million characters took seconds to lay out at every repaint.
    QTest::newRow("longer") << full + QStringLiteral("bc") << full + ellipsis;
    const QString amphora = QStringLiteral("\U0001F3FA");
    QTest::newRow("not half a character")
        << full.left(most - 1) + amphora << full.left(most - 1) + ellipsis;
}

void TestLabelGeometry::shownText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(shownLabelText(text), shown);
}

void TestLabelGeometry::screenPoint_data()
{
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("pixel");

    // The default camera 150 in front of the origin; the view is 200 x 150.
    const double halfHeight = 150 * std::tan(30 * M_PI / 180);
    QTest::newRow("origin at the centre") << QVector3D() << true << QPoint(100, 75);
    QTest::newRow("top edge") << QVector3D(0, float(halfHeight), 0) << true << QPoint(100, 0);
    QTest::newRow("left of the view, truncated toward zero")
        << QVector3D(-1.505f * float(halfHeight) * 4 / 3, 0, 0) << true << QPoint(-50, 75);
    QTest::newRow("in the camera's plane") << QVector3D(10, 0, 150) << false << QPoint();
    QTest::newRow("behind the camera") << QVector3D(0, 0, 300) << false << QPoint();
    QTest::newRow("not finite") << QVector3D(qInf(), 0, 0) << false << QPoint();
}

void TestLabelGeometry::screenPoint()
{
    QFETCH(QVector3D, point);
    QFETCH(bool, shown);
    QFETCH(QPoint, pixel);

    const QMatrix4x4 mvp =
        perspectiveProjection(200, 150) * ::orbitCamera(0, 0, 150, QVector3D()).view;
    const std::optional<QPoint> mapped = ::screenPoint(mvp, point, QSize(200, 150));
    QCOMPARE(mapped.has_value(), shown);
    if (shown)
        QCOMPARE(*mapped, pixel);
}

void TestLabelGeometry::screenPointNearCameraPlane()
{
    // A hair in front of the eye, up and to the right: millions of pixels out, kept in range
    // along the same direction (up-right at 45 degrees in this 4:3 view).
    const QMatrix4x4 mvp =
        perspectiveProjection(200, 150) * ::orbitCamera(0, 0, 150, QVector3D()).view;
    const std::optional<QPoint> mapped =
        ::screenPoint(mvp, QVector3D(10, 10, 149.99998f), QSize(200, 150));
    QVERIFY(mapped);
    QCOMPARE(mapped->x(), 1 << 20);
    QVERIFY2(qAbs(mapped->y() + mapped->x()) < mapped->x() / 100,
             qPrintable(QDebug::toString(*mapped)));
}

QTEST_APPLESS_MAIN(TestLabelGeometry)
#include "tst_labelgeometry.moc"

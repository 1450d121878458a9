// SPDX-License-Identifier: GPL-3.0-or-later
// The six standard views: from which side each looks, and their names.
#include "scene/standardview.h"

#include "scene/camera.h"
#include "tests/vectorcompare.h"

#include <QtTest>

class TestStandardView : public QObject
{
    Q_OBJECT

private slots:
    void eachLooksFromItsSide_data();
    void eachLooksFromItsSide();
    void names();
};

void TestStandardView::eachLooksFromItsSide_data()
{
    QTest::addColumn<StandardView>("view");
    QTest::addColumn<QVector3D>("eye"); // where the eye stands, seen from the artefact
    QTest::addColumn<QVector3D>("up");  // what points up in the picture
    QTest::newRow("front") << StandardView::Front << QVector3D(0, 0, 1) << QVector3D(0, 1, 0);
    QTest::newRow("back") << StandardView::Back << QVector3D(0, 0, -1) << QVector3D(0, 1, 0);
    QTest::newRow("left") << StandardView::Left << QVector3D(-1, 0, 0) << QVector3D(0, 1, 0);
    QTest::newRow("right") << StandardView::Right << QVector3D(1, 0, 0) << QVector3D(0, 1, 0);
    QTest::newRow("top: the front at the bottom")
        << StandardView::Top << QVector3D(0, 1, 0) << QVector3D(0, 0, -1);
    QTest::newRow("bottom: the front at the top")
        << StandardView::Bottom << QVector3D(0, -1, 0) << QVector3D(0, 0, 1);
}

void TestStandardView::eachLooksFromItsSide()
{
    QFETCH(StandardView, view);
    QFETCH(QVector3D, eye);
    QFETCH(QVector3D, up);
    const CameraAngles angles = standardViewAngles(view);
    const CameraPose pose = orbitCamera(angles.azimuth, angles.elevation, 1, QVector3D());
    QVERIFY2(closeTo(pose.position, eye), qPrintable(QDebug::toString(pose.position)));
    QVERIFY2(closeTo(pose.up, up), qPrintable(QDebug::toString(pose.up)));
}

void TestStandardView::names()
{
    for (const StandardView view : allStandardViews)
        QCOMPARE(standardViewFromName(standardViewName(view)), view);
    QCOMPARE(standardViewName(StandardView::Top), QStringLiteral("top"));
    QCOMPARE(standardViewFromName(QStringLiteral("Front")), std::nullopt);
}

QTEST_APPLESS_MAIN(TestStandardView)
#include "tst_standardview.moc"

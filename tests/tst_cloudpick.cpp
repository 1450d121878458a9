// SPDX-License-Identifier: GPL-3.0-or-later
// The point of a cloud that a click picks: nearest on screen within the radius, the front one
// where several are drawn over the click, none beyond the radius, behind the camera or clipped.
#include "mesh/picking/cloudpick.h"

#include <QMatrix4x4>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace {

constexpr QSizeF windowSize(200, 100);

// A camera 100 in front of the origin looking down -z, 90 degrees of vertical field of view,
// near plane at 1 and far plane at 1000: a point (x, y, 0) shows at 100 + x / 2, 50 - y / 2
// pixels from the top left.
Matrix4d camera()
{
    QMatrix4x4 projection, view;
    projection.perspective(90, float(windowSize.width() / windowSize.height()), 1, 1000);
    view.lookAt({0, 0, 100}, {}, {0, 1, 0});
    return Matrix4d(projection) * Matrix4d(view);
}

CloudPick clickAt(const QPointF &position, double drawnRadius = 0.5)
{
    return {position, windowSize, 14, drawnRadius};
}

} // namespace

class TestCloudPick : public QObject
{
    Q_OBJECT
private slots:
    void picks_data();
    void picks();
    void tiesGoToTheLowerPointAcrossThreads();
};

void TestCloudPick::picks_data()
{
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<double>("drawnRadius");
    QTest::addColumn<std::optional<qsizetype>>("picked");

    const QPointF centre(100, 50);
    const std::optional<qsizetype> none;
    QTest::newRow("under the click")
        << QList<QVector3D>{{0, 0, 0}} << centre << 0.5 << std::optional<qsizetype>(0);
    // 6.5 and 5 pixels to the right, 12 up; the nearest on screen wins, not the nearest in space.
    QTest::newRow("nearest on screen") << QList<QVector3D>{{13, 0, 0}, {20, 0, -100}, {0, 24, 0}}
                                       << centre << 0.5 << std::optional<qsizetype>(1);
    QTest::newRow("beyond the radius")
        << QList<QVector3D>{{29, 0, 0}, {0, -29, 0}} << centre << 0.5 << none;
    QTest::newRow("behind the camera") << QList<QVector3D>{{0, 0, 200}} << centre << 0.5 << none;
    QTest::newRow("nearer than the near plane")
        << QList<QVector3D>{{0, 0, 99.5f}} << centre << 0.5 << none;
    QTest::newRow("beyond the far plane")
        << QList<QVector3D>{{0, 0, -1000}} << centre << 0.5 << none;
    QTest::newRow("not finite") << QList<QVector3D>{{NAN, 0, 0}, {0, INFINITY, 0}, {3, 0, 0}}
                                << centre << 0.5 << std::optional<qsizetype>(2);
    // Both drawn over the click (4 pixels of radius): the one in front hides the other, though
    // the other lies nearer to the click.
    QTest::newRow("drawn over the click: the front one")
        << QList<QVector3D>{{0, 0, -50}, {3, 0, 0}} << centre << 4.0 << std::optional<qsizetype>(1);
    QTest::newRow("small points: the nearer on screen")
        << QList<QVector3D>{{0, 0, -50}, {3, 0, 0}} << centre << 0.5 << std::optional<qsizetype>(0);
    QTest::newRow("no points") << QList<QVector3D>{} << centre << 0.5 << none;
}

void TestCloudPick::picks()
{
    QFETCH(QList<QVector3D>, points);
    QFETCH(QPointF, click);
    QFETCH(double, drawnRadius);
    QFETCH(std::optional<qsizetype>, picked);
    QCOMPARE(pickCloudPoint(points, camera(), clickAt(click, drawnRadius)), picked);
}

// Enough points for several threads, each finding an equally good point: the first one wins,
// whichever thread is done first.
void TestCloudPick::tiesGoToTheLowerPointAcrossThreads()
{
    QList<QVector3D> points(2'000'000, QVector3D(500, 0, 0)); // far beside the view
    const qsizetype early = 1'000, late = 1'900'000;
    points[late] = points[early] = QVector3D(4, 0, 0);
    points[late + 1] = QVector3D(6, 0, 0);
    QCOMPARE(pickCloudPoint(points, camera(), clickAt({100, 50})), std::optional(early));
}

QTEST_GUILESS_MAIN(TestCloudPick)
#include "tst_cloudpick.moc"

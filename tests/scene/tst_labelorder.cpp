// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the label column after Rearrange.
#include "points/pointsetlist.h"
#include "scene/labelorder.h"
#include "tests/pointsetfixtures.h"

#include <QtTest>

namespace {

// Maps (x, y, z) to (x, y, z, z): points with z of 0 or below lie in or behind the camera.
QMatrix4x4 perspective()
{
    return QMatrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
}

} // namespace

class TestLabelOrder : public QObject
{
    Q_OBJECT

private slots:
    void rearrangeFollowsTheScreen_data();
    void rearrangeFollowsTheScreen();
    void nothingToOrder();
};

void TestLabelOrder::rearrangeFollowsTheScreen_data()
{
    QTest::addColumn<QMatrix4x4>("mvp");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QList<QVector3D>>>("points");
    QTest::addColumn<QString>("order"); // the current set, last, shows as "-"

    const QMatrix4x4 identity;
    QTest::newRow("later set higher on screen")
        << identity << QStringList{"A", "B"}
        << QList<QList<QVector3D>>{{{0, -0.8f, 0}}, {{0, 0.9f, 0}}} << "BA-";
    QTest::newRow("already in order")
        << identity << QStringList{"A", "B", "C"}
        << QList<QList<QVector3D>>{{{0, 0.5f, 0}}, {{5, 0.2f, 0}}, {{-5, -0.1f, 0}}} << "ABC-";
    QTest::newRow("first point counts, not the rest")
        << identity << QStringList{"A", "B"}
        << QList<QList<QVector3D>>{{{0, -0.5f, 0}, {0, 0.9f, 0}}, {{0, 0.1f, 0}, {0, -0.9f, 0}}}
        << "BA-";
    // Equal keys never swap directly, but each can swap with a higher set: not a stable sort.
    QTest::newRow("equal keys reordered through a swap")
        << identity << QStringList{"A", "B", "C"}
        << QList<QList<QVector3D>>{{{0, 0, 0}}, {{1, 0, 0}}, {{0, 0.5f, 0}}} << "CBA-";
    QTest::newRow("sets without points last, in their order")
        << identity << QStringList{"A", "B", "C", "D"}
        << QList<QList<QVector3D>>{{}, {{0, 0.2f, 0}}, {}, {{0, 0.9f, 0}}} << "DBAC-";
    QTest::newRow("divided by w") << perspective() << QStringList{"A", "B"}
                                  << QList<QList<QVector3D>>{{{0, 1, 4}}, {{0, 1, 2}}} << "BA-";
    QTest::newRow("behind the camera last")
        << perspective() << QStringList{"A", "B", "C"}
        << QList<QList<QVector3D>>{{{0, -1, -1}}, {{0, 0.2f, 1}}, {{0, 0.5f, 0}}} << "BAC-";
    QTest::newRow("one stored set")
        << identity << QStringList{"A"} << QList<QList<QVector3D>>{{{0, 0.5f, 0}}} << "A-";
}

void TestLabelOrder::rearrangeFollowsTheScreen()
{
    QFETCH(QMatrix4x4, mvp);
    QFETCH(QStringList, names);
    QFETCH(QList<QList<QVector3D>>, points);
    QFETCH(QString, order);

    QList<PointCloud> sets = storedSets(names, points);
    const PointCloud current = sets.last();
    rearrangeStoredSets(sets, mvp);
    QCOMPARE(labelOrder(sets), order);
    QCOMPARE(sets.last(), current);
}

// An empty list, which only a half-read settings file would leave, has nothing to order.
void TestLabelOrder::nothingToOrder()
{
    QList<PointCloud> none;
    rearrangeStoredSets(none, QMatrix4x4());
    QVERIFY(none.isEmpty());
}

QTEST_APPLESS_MAIN(TestLabelOrder)
#include "tst_labelorder.moc"

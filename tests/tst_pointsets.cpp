// The list of point sets as the commands change it, and its undo history.
#include "points/pointsetlist.h"
#include "points/pointsetshistory.h"
#include "pointsetfixtures.h"

#include <QtTest>

namespace {

// Stored sets named by their texts, each with the given points, then a current set with a point
// high above all of them.
QList<PointCloud> storedSets(const QStringList &names, const QList<QList<QVector3D>> &points)
{
    QList<PointCloud> sets;
    for (qsizetype i = 0; i < names.size(); ++i)
        sets << storedSet(names[i], PointCloud::Distance, points[i]);
    sets << freshCurrentSet();
    sets.last().points = {{0, 100, 0}};
    return sets;
}

// Maps (x, y, z) to (x, y, z, z): points with z of 0 or below lie in or behind the camera.
QMatrix4x4 perspective()
{
    return QMatrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
}

} // namespace

class TestPointSets : public QObject
{
    Q_OBJECT

private slots:
    void rearrangeFollowsTheScreen_data();
    void rearrangeFollowsTheScreen();
    void finishingOpensAFreshCurrentSet();
    void indicesBeyondTheStoredSetsChangeNothing_data();
    void indicesBeyondTheStoredSetsChangeNothing();
    void historyRestoresBothSides();
};

void TestPointSets::rearrangeFollowsTheScreen_data()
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

void TestPointSets::rearrangeFollowsTheScreen()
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

void TestPointSets::finishingOpensAFreshCurrentSet()
{
    QList<PointCloud> sets = storedSets({"A"}, {{{1, 2, 3}}});
    sets.last().points = {{4, 5, 6}, {7, 8, 9}};
    finishCurrentSet(sets, Qt::green, PointCloud::Angle, QStringLiteral("B"));

    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets[1].text, QStringLiteral("B"));
    QCOMPARE(sets[1].color, QColor(Qt::green));
    QCOMPARE(sets[1].typeId, int(PointCloud::Angle));
    QCOMPARE(sets[1].points, (QList<QVector3D>{{4, 5, 6}, {7, 8, 9}}));
    QCOMPARE(sets.last(), freshCurrentSet());
}

void TestPointSets::indicesBeyondTheStoredSetsChangeNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("none selected") << -1;
    QTest::newRow("the current set") << 2;
    QTest::newRow("past the list") << 5;
}

void TestPointSets::indicesBeyondTheStoredSetsChangeNothing()
{
    QFETCH(int, index);

    const QList<PointCloud> before = storedSets({"A", "B"}, {{{1, 0, 0}}, {{2, 0, 0}}});
    QList<PointCloud> sets = before;
    QVERIFY(!isStoredSet(sets, index));
    deleteStoredSet(sets, index);
    editStoredSet(sets, index, QStringLiteral("changed"), Qt::red);
    QCOMPARE(sets, before);

    // An empty list, which only a half-read settings file would leave, is no current set either.
    QList<PointCloud> none;
    finishCurrentSet(none, Qt::red, PointCloud::Annotation, QStringLiteral("x"));
    removeLastPoint(none);
    removeAllPoints(none);
    rearrangeStoredSets(none, QMatrix4x4());
    QVERIFY(none.isEmpty());
    QVERIFY(currentPoints(none).isEmpty());
}

// A step is recorded after its change is made: taking it restores nothing; undo and redo restore
// the state before and after, the selection with the sets.
void TestPointSets::historyRestoresBothSides()
{
    QList<PointSetsState> restored;
    PointSetsHistory history([&restored](const PointSetsState &state) { restored << state; });

    const PointSetsState before{storedSets({"A", "B"}, {{{1, 0, 0}}, {{2, 0, 0}}}), 1};
    PointSetsState after = before;
    deleteStoredSet(after.sets, 1);
    after.selectedAnnotation = -1;
    history.record(QStringLiteral("Delete annotation"), before, after);
    QVERIFY(restored.isEmpty());
    QCOMPARE(history.stack().undoText(), QStringLiteral("Delete annotation"));

    // The selection alone is no step.
    history.record(QStringLiteral("Select"), after, PointSetsState{after.sets, 0});
    QCOMPARE(history.stack().count(), 1);

    history.stack().undo();
    history.stack().redo();
    QCOMPARE(restored.size(), 2);
    QCOMPARE(restored[0].sets, before.sets);
    QCOMPARE(restored[0].selectedAnnotation, 1);
    QCOMPARE(restored[1].sets, after.sets);
    QCOMPARE(restored[1].selectedAnnotation, -1);

    history.clear();
    QVERIFY(!history.stack().canUndo());
    QVERIFY(!history.stack().canRedo());
}

QTEST_APPLESS_MAIN(TestPointSets)
#include "tst_pointsets.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The list of point sets as the commands change it, and its undo history.
#include "points/pointsetlist.h"
#include "points/pointsetshistory.h"
#include "pointsetfixtures.h"

#include <QtTest>

class TestPointSets : public QObject
{
    Q_OBJECT

private slots:
    void finishingOpensAFreshCurrentSet();
    void indicesBeyondTheStoredSetsChangeNothing_data();
    void indicesBeyondTheStoredSetsChangeNothing();
    void historyRestoresBothSides();
};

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

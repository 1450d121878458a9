// SPDX-License-Identifier: GPL-3.0-or-later
// The slices a large index list is drawn in: counts and offsets stay right past 2^31 bytes and
// 2^31 entries, without a list of that size.
#include "scene/indexslices.h"

#include <QtTest>

class TestIndexSlices : public QObject
{
    Q_OBJECT

private slots:
    void sliceAt_data();
    void sliceAt();
    void slicesCoverTheWholeList_data();
    void slicesCoverTheWholeList();
};

void TestIndexSlices::sliceAt_data()
{
    QTest::addColumn<qint64>("indexCount");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<qint64>("expectedOffset");

    // Slices of at most 2 triangles.
    QTest::newRow("first slice") << qint64(9) << qint64(0) << 6 << qint64(0);
    QTest::newRow("last slice") << qint64(9) << qint64(6) << 3 << qint64(24);
    QTest::newRow("at the end") << qint64(9) << qint64(9) << 0 << qint64(36);
    QTest::newRow("a corner short of a triangle") << qint64(10) << qint64(6) << 3 << qint64(24);
    const qint64 pastBytes = 3 * qint64(200'000'000); // 2.4e9 bytes of indices
    QTest::newRow("past 2^31 bytes") << pastBytes << pastBytes - 3 << 3 << (pastBytes - 3) * 4;
    const qint64 pastEntries = 3 * qint64(800'000'000); // 2.4e9 entries
    QTest::newRow("past 2^31 entries")
        << pastEntries << pastEntries - 6 << 6 << (pastEntries - 6) * 4;
    const qint64 beyond32Bits = 3 * qint64(1'500'000'000); // 4.5e9, past 2^32
    QTest::newRow("full slice past 2^32 entries")
        << 2 * beyond32Bits << beyond32Bits << 6 << beyond32Bits * 4;
}

void TestIndexSlices::sliceAt()
{
    QFETCH(qint64, indexCount);
    QFETCH(qint64, first);
    QFETCH(int, expectedCount);
    QFETCH(qint64, expectedOffset);
    const IndexSlice slice = indexSliceAt(first, indexCount, 2);
    QCOMPARE(qint64(slice.first), first);
    QCOMPARE(slice.count, expectedCount);
    QCOMPARE(slice.byteOffset(), expectedOffset);
}

void TestIndexSlices::slicesCoverTheWholeList_data()
{
    QTest::addColumn<qint64>("triangles");
    QTest::newRow("none") << qint64(0);
    QTest::newRow("part of one slice") << qint64(1000);
    QTest::newRow("100 million") << qint64(100'000'000);
    QTest::newRow("800 million") << qint64(800'000'000);
}

// Walked as the view walks them, the slices take every triangle once, in order.
void TestIndexSlices::slicesCoverTheWholeList()
{
    QFETCH(qint64, triangles);
    constexpr int sliceTriangles = 1 << 18;
    const qint64 indexCount = 3 * triangles;
    qint64 covered = 0, slices = 0;
    for (IndexSlice slice = indexSliceAt(0, indexCount, sliceTriangles); slice.count > 0;
         slice = indexSliceAt(slice.first + slice.count, indexCount, sliceTriangles)) {
        QCOMPARE(qint64(slice.first), covered);
        QVERIFY(slice.count % 3 == 0 && slice.count <= 3 * sliceTriangles);
        covered += slice.count;
        ++slices;
    }
    QCOMPARE(covered, indexCount);
    QCOMPARE(slices, (triangles + sliceTriangles - 1) / sliceTriangles);
}

QTEST_GUILESS_MAIN(TestIndexSlices)
#include "tst_indexslices.moc"

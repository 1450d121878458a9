// SPDX-License-Identifier: GPL-3.0-or-later
// Where the labels go: the left column, the right one for the rest, the note about those without
// room, the order of each column and the mouse's hit test.
#include "scene/labelgeometry.h"
#include "scene/labellayout.h"

#include <QtTest>

namespace {

using Anchors = QList<std::optional<QPoint>>;

// Every box `height` pixels tall; the note 20.
LabelLayout layout(const Anchors &anchors, const QSize &size, int height = 40, int selected = -1)
{
    return layOutLabels(
        anchors, selected, [height](int) { return height; }, 20, size);
}

LabelLayout layout(const Anchors &anchors, const QSize &size, const QList<int> &heights)
{
    return layOutLabels(
        anchors, -1, [&heights](int set) { return heights[set]; }, 20, size);
}

// The sets of a layout's labels, "L" or "R" for the column, from the top.
QString describe(const LabelLayout &layout)
{
    QStringList labels;
    for (const PlacedLabel &label : layout.labels)
        labels
            << (label.rightColumn ? QStringLiteral("R%1") : QStringLiteral("L%1")).arg(label.set);
    return labels.join(QLatin1Char(' '));
}

int crossings(const LabelLayout &layout)
{
    int count = 0;
    for (qsizetype i = 0; i < layout.labels.size(); ++i)
        for (qsizetype j = i + 1; j < layout.labels.size(); ++j)
            count += leadersCross(layout.labels[i], layout.labels[j]) ? 1 : 0;
    return count;
}

// Anchors spread over the view, left to right, all at one height.
Anchors row(int count, int y = 60)
{
    Anchors anchors;
    for (int i = 0; i < count; ++i)
        anchors << QPoint(200 + 10 * i, y);
    return anchors;
}

} // namespace

class TestLabelLayout : public QObject
{
    Q_OBJECT

private slots:
    void leftColumnFirst();
    void columnsAndNote_data();
    void columnsAndNote();
    void rightColumnTakesTheAnchorsFarthestRight();
    void columnRunsLikeItsAnchors();
    void crossingLinesAreSwapped();
    void labelsWithoutAnAnchorGoLast();
    void selectedSetHasItsLabel();
    void tallTextIsCutToTheColumn();
    void heightsAreAskedOnlyOfCandidates();
    void labelAt_data();
    void labelAt();
};

// Boxes stacked from the top of the left column, 5 pixels apart, each leader line starting 5
// pixels right of its box, level with its middle.
void TestLabelLayout::leftColumnFirst()
{
    const LabelLayout placed = layout(row(3), QSize(400, 300), QList<int>{30, 50, 30});
    QCOMPARE(describe(placed), QStringLiteral("L0 L1 L2"));
    QCOMPARE(placed.labels[0].box, QRect(5, 5, 130, 30));
    QCOMPARE(placed.labels[1].box, QRect(5, 40, 130, 50));
    QCOMPARE(placed.labels[2].box, QRect(5, 95, 130, 30));
    QCOMPARE(placed.labels[1].text, QRect(10, 45, 120, 40));
    QCOMPARE(placed.labels[1].leaderStart, QPoint(140, 65));
    QCOMPARE(placed.labels[1].anchor, std::optional(QPoint(210, 60)));
    QCOMPARE(placed.notShown, 0);
    QVERIFY(placed.note.isNull());
}

void TestLabelLayout::columnsAndNote_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    // Boxes of 40 in a view 150 high: three to a column (130 of 140 pixels), two where the note
    // takes 25 of them.
    QTest::newRow("one column") << QSize(400, 150) << 3 << 3 << 0;
    QTest::newRow("the rest on the right") << QSize(400, 150) << 5 << 3 << 2;
    QTest::newRow("both full") << QSize(400, 150) << 6 << 3 << 3;
    QTest::newRow("one too many") << QSize(400, 150) << 7 << 2 << 2;
    QTest::newRow("hundreds") << QSize(400, 150) << 500 << 2 << 2;
    QTest::newRow("too narrow for two") << QSize(250, 150) << 5 << 2 << 0;
    QTest::newRow("boxes cut to a low view") << QSize(400, 40) << 2 << 1 << 1;
    QTest::newRow("none") << QSize(400, 150) << 0 << 0 << 0;
}

void TestLabelLayout::columnsAndNote()
{
    QFETCH(QSize, size);
    QFETCH(int, labels);
    QFETCH(int, left);
    QFETCH(int, right);

    const LabelLayout placed = layout(row(labels), size);
    int inRight = 0;
    for (const PlacedLabel &label : placed.labels) {
        inRight += label.rightColumn ? 1 : 0;
        QVERIFY2(label.box.top() >= 5 && label.box.bottom() < size.height() - 5,
                 qPrintable(describe(placed)));
        if (!placed.note.isNull())
            QVERIFY(label.box.bottom() < placed.note.top() - 5 || label.rightColumn);
        QCOMPARE(label.box.left(), label.rightColumn ? size.width() - 135 : 5);
        QCOMPARE(label.leaderStart.x(), label.rightColumn ? size.width() - 140 : 140);
    }
    QCOMPARE(placed.labels.size() - inRight, left);
    QCOMPARE(inRight, right);
    QCOMPARE(placed.notShown, labels - left - right);
    QCOMPARE(placed.note.isNull(), placed.notShown == 0);
    if (placed.notShown > 0)
        QCOMPARE(placed.note, QRect(5, size.height() - 25, 130, 20));
}

// Those that do not fit on the left are the sets farthest right, whatever their place in the
// list, so that no line of one column crosses one of the other.
void TestLabelLayout::rightColumnTakesTheAnchorsFarthestRight()
{
    const Anchors anchors{QPoint(390, 20), QPoint(150, 30), QPoint(300, 40), QPoint(160, 50),
                          QPoint(250, 60)};
    const LabelLayout placed = layout(anchors, QSize(400, 150));
    QCOMPARE(describe(placed), QStringLiteral("L1 L3 L4 R0 R2"));
    QCOMPARE(crossings(placed), 0);
}

// Sets added bottom to top would cross in list order; each column runs down like its anchors.
void TestLabelLayout::columnRunsLikeItsAnchors()
{
    Anchors anchors;
    for (int i = 0; i < 5; ++i)
        anchors << QPoint(300 - 20 * i, 250 - 50 * i);
    const LabelLayout placed = layout(anchors, QSize(400, 300));
    QCOMPARE(describe(placed), QStringLiteral("L4 L3 L2 L1 L0"));
    QCOMPARE(crossings(placed), 0);
}

// Ordered by their anchors' heights these two cross: the tall box pushes the second line down
// below the first. Swapped, they do not.
void TestLabelLayout::crossingLinesAreSwapped()
{
    const Anchors anchors{QPoint(600, 100), QPoint(200, 101)};
    const LabelLayout placed = layout(anchors, QSize(700, 400), QList<int>{200, 30});
    QCOMPARE(describe(placed), QStringLiteral("L1 L0"));
    QCOMPARE(crossings(placed), 0);
}

void TestLabelLayout::labelsWithoutAnAnchorGoLast()
{
    const Anchors anchors{std::nullopt, QPoint(300, 200), QPoint(300, 100)};
    const LabelLayout placed = layout(anchors, QSize(400, 300));
    QCOMPARE(describe(placed), QStringLiteral("L2 L1 L0"));
    QVERIFY(!placed.labels.last().anchor);
}

// However far down the list, the selected set is shown.
void TestLabelLayout::selectedSetHasItsLabel()
{
    const LabelLayout placed = layout(row(50), QSize(400, 150), 40, 42);
    QCOMPARE(placed.labels.size(), 4);
    QVERIFY(describe(placed).contains(QStringLiteral("42")));
    QCOMPARE(placed.notShown, 46);
}

void TestLabelLayout::tallTextIsCutToTheColumn()
{
    const LabelLayout placed = layout(row(1), QSize(400, 150), 5000);
    QCOMPARE(placed.labels.size(), 1);
    QCOMPARE(placed.labels[0].box, QRect(5, 5, 130, 140));
}

// A hundred thousand sets from a settings file: only those that might get a place are measured,
// each once.
void TestLabelLayout::heightsAreAskedOnlyOfCandidates()
{
    QHash<int, int> asked;
    const LabelLayout placed = layOutLabels(
        row(100000), -1,
        [&asked](int set) {
            ++asked[set];
            return 40;
        },
        20, QSize(400, 150));
    QCOMPARE(placed.notShown, 100000 - 4);
    QVERIFY2(asked.size() < 40, qPrintable(QString::number(asked.size())));
    for (const int times : std::as_const(asked))
        QCOMPARE(times, 1);
}

void TestLabelLayout::labelAt_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("set");
    // The boxes of sets 0 and 1 span x 5..134, y 5..44 and 50..89: a press counts from x 5 to
    // 135 and from the top row to the one above the bottom.
    QTest::newRow("top left") << QPoint(5, 5) << 0;
    QTest::newRow("left of it") << QPoint(4, 20) << -1;
    QTest::newRow("right edge") << QPoint(135, 20) << 0;
    QTest::newRow("right of it") << QPoint(136, 20) << -1;
    QTest::newRow("above it") << QPoint(50, 4) << -1;
    QTest::newRow("last row but one") << QPoint(50, 43) << 0;
    QTest::newRow("its last row") << QPoint(50, 44) << -1;
    QTest::newRow("between") << QPoint(50, 47) << -1;
    QTest::newRow("second") << QPoint(50, 50) << 1;
    QTest::newRow("below all") << QPoint(50, 120) << -1;
}

void TestLabelLayout::labelAt()
{
    QFETCH(QPoint, position);
    QFETCH(int, set);
    const Anchors anchors{QPoint(300, 10), QPoint(300, 20)};
    QCOMPARE(::labelAt(layout(anchors, QSize(400, 300)), position), set);
}

QTEST_APPLESS_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"

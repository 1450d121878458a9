// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/labellayout.h"

#include "scene/labelgeometry.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// How many sets in a row may fail to find room before the rest are not tried: their heights
// cost a text layout each, and there may be a hundred thousand of them.
constexpr int maxMisses = 16;

struct Candidate
{
    int set;
    int height;
    std::optional<QPoint> anchor;
};

// Labels without an anchor go last, across and down alike.
double acrossKey(const Candidate &c)
{
    return c.anchor ? double(c.anchor->x()) : std::numeric_limits<double>::infinity();
}

double downKey(const Candidate &c)
{
    return c.anchor ? double(c.anchor->y()) : std::numeric_limits<double>::infinity();
}

int columnHeight(const QList<Candidate> &column)
{
    int height = 0;
    for (const Candidate &c : column)
        height += c.height + labelMargin;
    return column.isEmpty() ? 0 : height - labelMargin;
}

struct Columns
{
    QList<Candidate> left;
    QList<Candidate> right;
};

// The candidates in columns of `room` pixels: all in the left one when they fit there, else
// those farthest right in the right one; none when they do not fit.
std::optional<Columns> columnsFor(QList<Candidate> chosen, int room, bool twoColumns)
{
    if (columnHeight(chosen) <= room)
        return Columns{chosen, {}};
    if (!twoColumns)
        return std::nullopt;
    std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate &a, const Candidate &b) {
        return acrossKey(a) < acrossKey(b);
    });
    Columns columns;
    int used = -labelMargin;
    qsizetype i = 0;
    for (; i < chosen.size() && used + labelMargin + chosen[i].height <= room; ++i)
        used += labelMargin + chosen[i].height;
    columns.left = chosen.mid(0, i);
    columns.right = chosen.mid(i);
    if (columnHeight(columns.right) > room)
        return std::nullopt;
    return columns;
}

// The boxes of a column stacked from the top in the given order.
QList<PlacedLabel> stacked(const QList<Candidate> &order, bool right, const QSize &size)
{
    const int x = right ? size.width() - labelMargin - labelBoxWidth : labelMargin;
    const int leaderX = right ? x - labelMargin : x + labelBoxWidth + labelMargin;
    QList<PlacedLabel> labels;
    labels.reserve(order.size());
    int y = labelMargin;
    for (const Candidate &c : order) {
        PlacedLabel label;
        label.set = c.set;
        label.box = QRect(x, y, labelBoxWidth, c.height);
        label.text = label.box.adjusted(labelMargin, labelMargin, -labelMargin, -labelMargin);
        label.leaderStart = QPoint(leaderX, y + c.height / 2);
        label.anchor = c.anchor;
        label.rightColumn = right;
        labels << label;
        y += c.height + labelMargin;
    }
    return labels;
}

int crossings(const QList<PlacedLabel> &labels)
{
    int count = 0;
    for (qsizetype i = 0; i < labels.size(); ++i)
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            count += leadersCross(labels[i], labels[j]) ? 1 : 0;
    return count;
}

// A column in the order of its anchors down the screen, then with any pair of crossing leader
// lines swapped where that lessens the crossings: boxes of unequal heights move the lines
// between them, so the order down the screen alone may still cross.
QList<PlacedLabel> column(QList<Candidate> order, bool right, const QSize &size)
{
    std::stable_sort(order.begin(), order.end(), [](const Candidate &a, const Candidate &b) {
        return std::pair(downKey(a), a.set) < std::pair(downKey(b), b.set);
    });
    QList<PlacedLabel> labels = stacked(order, right, size);
    int crossed = crossings(labels);
    for (int pass = 0; pass < 3 && crossed > 0; ++pass) {
        bool improved = false;
        for (qsizetype i = 0; i < order.size(); ++i) {
            for (qsizetype j = i + 1; j < order.size(); ++j) {
                if (!leadersCross(labels[i], labels[j]))
                    continue;
                std::swap(order[i], order[j]);
                const QList<PlacedLabel> swapped = stacked(order, right, size);
                const int count = crossings(swapped);
                if (count < crossed) {
                    labels = swapped;
                    crossed = count;
                    improved = true;
                } else {
                    std::swap(order[i], order[j]);
                }
            }
        }
        if (!improved)
            break;
    }
    return labels;
}

// The sign of the turn from a to b to c.
int turn(const QPoint &a, const QPoint &b, const QPoint &c)
{
    const qint64 cross =
        qint64(b.x() - a.x()) * (c.y() - a.y()) - qint64(b.y() - a.y()) * (c.x() - a.x());
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

} // namespace

LabelLayout layOutLabels(const QList<std::optional<QPoint>> &anchors, int selected,
                         const std::function<int(int)> &boxHeight, int noteHeight,
                         const QSize &size)
{
    const int count = int(anchors.size());
    const bool twoColumns = size.width() >= 2 * (labelBoxWidth + 3 * labelMargin) + 20;
    QHash<int, int> heights;
    const auto candidate = [&](int set, int room) {
        auto known = heights.find(set);
        if (known == heights.end())
            known = heights.insert(set, boxHeight(set));
        return Candidate{set, std::clamp(*known, 1, std::max(room, 1)), anchors[set]};
    };
    // The sets that get a place in columns of `room` pixels, and those columns.
    const auto choose = [&](int room) {
        QList<Candidate> chosen;
        Columns columns;
        int misses = 0;
        const bool hasSelected = selected >= 0 && selected < count;
        for (int i = hasSelected ? -1 : 0; i < count && room > 0; ++i) {
            const int set = i < 0 ? selected : i;
            if (i >= 0 && set == selected)
                continue;
            chosen << candidate(set, room);
            if (std::optional<Columns> fitting = columnsFor(chosen, room, twoColumns)) {
                columns = std::move(*fitting);
                misses = 0;
            } else {
                chosen.removeLast();
                if (++misses == maxMisses)
                    break;
            }
        }
        return std::pair(int(chosen.size()), columns);
    };

    const int room = size.height() - 2 * labelMargin;
    auto [shown, columns] = choose(room);
    LabelLayout layout;
    if (shown < count) {
        // Room for the note at the bottom of the left column.
        std::tie(shown, columns) = choose(room - noteHeight - labelMargin);
        layout.notShown = count - shown;
        layout.note =
            QRect(labelMargin, size.height() - labelMargin - noteHeight, labelBoxWidth, noteHeight);
    }
    layout.labels = column(columns.left, false, size) + column(columns.right, true, size);
    return layout;
}

int labelAt(const LabelLayout &layout, const QPoint &position)
{
    for (const PlacedLabel &label : layout.labels) {
        const QRect box = label.box;
        if (QRect(box.left(), box.top(), box.width() + 1, box.height() - 1).contains(position))
            return label.set;
    }
    return -1;
}

bool leadersCross(const PlacedLabel &a, const PlacedLabel &b)
{
    if (!a.anchor || !b.anchor)
        return false;
    const QPoint p = a.leaderStart, q = *a.anchor, r = b.leaderStart, s = *b.anchor;
    return turn(p, q, r) * turn(p, q, s) < 0 && turn(r, s, p) * turn(r, s, q) < 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// Where the labels of the stored point sets go in a view. They fill a column at the view's left;
// when that is full, a second column at its right takes the sets whose anchors lie farthest
// right, so that the leader lines of the two columns keep apart. Within a column the labels run
// down in the order their anchors do on screen, and a pair of leader lines that still cross is
// swapped where that leaves fewer crossings. Where even two columns do not hold them all, the
// rest are counted for a note at the bottom left ("3 more in the list").

// One label in its place, in widget pixels.
struct PlacedLabel
{
    int set = -1; // the index of its stored set
    QRect box;
    QRect text;                   // inside the box
    QPoint leaderStart;           // beside the box, level with its middle
    std::optional<QPoint> anchor; // where the leader line ends; none: no line
    bool rightColumn = false;
};

struct LabelLayout
{
    QList<PlacedLabel> labels; // the left column from the top, then the right one
    int notShown = 0;          // stored sets without a label in the view
    QRect note;                // where the view says how many those are; null when none
};

// The labels of stored sets 0 .. anchors.size() - 1 in a view of `size`, where anchors[i] is the
// pixel that set i's anchor shows at (none without one). The `selected` set gets its place
// first, then the others in list order while there is room. `boxHeight(i)` is the height the
// box of set i needs; it is asked only of sets that might get a place, each at most once.
// `noteHeight` is the height of the note's box.
LabelLayout layOutLabels(const QList<std::optional<QPoint>> &anchors, int selected,
                         const std::function<int(int)> &boxHeight, int noteHeight,
                         const QSize &size);

// The set whose label a press at `position` falls in, -1 for none: a pixel wider and a pixel
// shorter than the box is drawn.
int labelAt(const LabelLayout &layout, const QPoint &position);

// Whether the leader lines of two labels cross; lines that only touch do not.
bool leadersCross(const PlacedLabel &a, const PlacedLabel &b);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/pointcloud.h"
#include "scene/labellayout.h"

#include <QList>
#include <QMatrix4x4>
#include <QSize>
#include <QString>

class QFontMetrics;
class QPainter;

// A label's text shows at most this many lines; the rest of a longer text is in the list.
constexpr int maxLabelLines = 12;

// The height of the box of a label of `text`: its lines wrapped to the box, at least one and at
// most maxLabelLines, and the margins.
int labelBoxHeight(const QFontMetrics &metrics, const QString &text);

// Where the labels of the stored sets (all of `sets` but the last, the current one) go as `mvp`
// shows their anchors in a view of `size`, with the painter's font.
LabelLayout labelLayoutFor(QPainter &painter, const QList<PointCloud> &sets, int selected,
                           const QMatrix4x4 &mvp, const QSize &size);

// Paints the labels of `layout`: a translucent box with the set's text, outlined in white for the
// selected set, and a leader line in the set's colour (red for a set without one) to its anchor.
// The labels of sets whose `farSide` entry is set (their anchors hidden by the surface) are dimmed
// and their leader lines dashed. The note of the layout says how many labels are not shown.
void paintLabels(QPainter &painter, const QList<PointCloud> &sets, const LabelLayout &layout,
                 int selectedAnnotation, const QList<bool> &farSide);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMatrix4x4>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <optional>

// The measures of a label box, in widget pixels: painting, the layout and the mouse's label hit
// test share them. A box is labelBoxWidth wide and as tall as its wrapped text needs plus a
// labelMargin above and below it; boxes keep a labelMargin from each other and the view's edges,
// and a leader line starts a labelMargin beside its box.
constexpr int labelBoxWidth = 130;
constexpr int labelMargin = 5;
constexpr int labelTextWidth = labelBoxWidth - 2 * labelMargin;

// What a label shows of its set's text: the box holds a few hundred characters at most, so a
// longer text is cut, marked with an ellipsis, before it is laid out (each frame lays out every
// label it shows). The set keeps its whole text.
constexpr qsizetype maxShownLabelCharacters = 2000;
QString shownLabelText(const QString &text);

// The widget pixel (truncated toward zero) that `point` shows at under `mvp` in a view of `size`;
// none when the point lies in or behind the camera's plane, where it has no place on screen.
std::optional<QPoint> screenPoint(const QMatrix4x4 &mvp, const QVector3D &point, const QSize &size);

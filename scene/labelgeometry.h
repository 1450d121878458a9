#pragma once

#include <QMatrix4x4>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <optional>

// Where the label of stored point set i sits in the column at the left of the view, in widget
// pixels. Painting and the mouse's label hit test share these numbers.
constexpr int labelPitch = 135;

// y_i: the top of the text area of label i.
constexpr int labelTop(int i)
{
    return 10 + labelPitch * i;
}

QRect labelBoxRect(int i);
QRect labelTextRect(int i);
QPoint leaderLineStart(int i);

// What a label shows of its set's text: the box holds a few hundred characters at most, so a
// longer text is cut, marked with an ellipsis, before it is laid out (each frame lays out every
// label). The set keeps its whole text.
constexpr qsizetype maxShownLabelCharacters = 2000;
QString shownLabelText(const QString &text);

// The label that a press at `position` falls in, of `labelCount` labels; -1 for none.
int labelAt(const QPoint &position, int labelCount);

// The widget pixel (truncated toward zero) that `point` shows at under `mvp` in a view of `size`;
// none when the point lies in or behind the camera's plane, where it has no place on screen.
std::optional<QPoint> screenPoint(const QMatrix4x4 &mvp, const QVector3D &point, const QSize &size);

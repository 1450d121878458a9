#pragma once

#include "points/pointsetlist.h"

#include <QList>
#include <QMatrix4x4>
#include <QSize>

class QPainter;

// Paints the label column: a translucent box and the text of every stored point set (all sets
// but the last, the current one), the selected box outlined in white, and a red leader line from
// each box to the set's anchor point as `mvp` shows it in a view of `size`. A set without an
// anchor, or with its anchor in or behind the camera's plane, keeps its box but gets no line.
// Labels whose boxes would begin below the view are left out, their leader lines too.
void paintLabels(QPainter &painter, const QList<PointCloud> &sets, int selectedAnnotation,
                 const QMatrix4x4 &mvp, const QSize &size);

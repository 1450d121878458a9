// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QPoint>
#include <QSize>
#include <QVector3D>

// A left press grabs the points of the current set whose pixel lies less than this many pixels
// from it.
constexpr int grabRadius = 14;

// The positions in `points` (mesh coordinates, shown under `mvp` in a view of `size`) of the
// points a press at `position` grabs, in order. A point in or behind the camera's plane is not
// on screen and is never grabbed.
QList<int> grabbedPoints(const QList<QVector3D> &points, const QMatrix4x4 &mvp, const QSize &size,
                         const QPoint &position);

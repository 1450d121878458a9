// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVector3D>

// A polygon picked on a surface: its corners in picking order, closed from the last to the first.
// Computed in double precision about the first corner, so that a scan in metres keeps its digits.

// The area of the polygon: the length of its vector area (half the sum of the cross products of
// consecutive corners), exact for a planar polygon, convex or not. For corners off one plane it
// is the area of their projection on the plane the vector area is normal to, the plane on which
// the polygon shows the largest area: it follows the polygon's own shape, where a least-squares
// fit of the corners alone may lie across a thin polygon.
double enclosedArea(const QList<QVector3D> &corners);

// Triangles that cover the polygon and nothing beyond it, as indices into `corners`, three per
// triangle: ear clipping in the polygon's plane, so that a concave polygon is not filled beyond
// its edges. Where a polygon crossing itself has no ear left, any corner is clipped. Polygons
// without area and those of more than maxEarClippedCorners corners (the clipping takes time of
// the order of their square, each frame) get a fan around their first corner.
QList<int> polygonTriangles(const QList<QVector3D> &corners);
constexpr qsizetype maxEarClippedCorners = 500;

// Triangles (0, i, i + 1) of `count` points: a fan around the first one.
QList<int> fanTriangles(qsizetype count);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"

#include <QList>
#include <QString>
#include <QVector3D>

#include <optional>

// Measurements of picked points in mesh coordinates (the scan's unit, millimetres unless the scan
// says otherwise), in single precision: every
// length, angle, sine and partial product is rounded to float before it is used further, and the
// sums are kept in float, so that a value reads the same wherever it is measured again.

// The length of the polyline through `points` in picking order, in scan units.
float polylineLength(const QList<QVector3D> &points);

// The angle at `vertex` between the directions to `a` and `b`, in degrees from 0 to 180.
float angleAt(const QVector3D &a, const QVector3D &vertex, const QVector3D &b);

// The area of the polygon through `points` (see enclosedArea), in hundredths of a square scan
// unit: square centimetres where the scan is in millimetres.
float polygonArea(const QList<QVector3D> &points);

// The mean of `points`, summed component by component; the origin for none.
QVector3D centroid(const QList<QVector3D> &points);

// What a stored area set holds: the centroid, the polygon, and its first point again, so that its
// label points at the centroid (and older versions draw it as a fan around its first point).
QList<QVector3D> areaSetPoints(const QList<QVector3D> &points);

// The polygon of a stored area set laid out as areaSetPoints lays it out, without its centroid and
// its repeated first corner; none for a set laid out otherwise (only a hand-edited file makes one).
std::optional<QList<QVector3D>> areaSetPolygon(const QList<QVector3D> &set);

// The triangles that fill a stored area set as the view draws it, as indices into the set, three
// per triangle: the polygon of a set laid out as areaSetPoints lays it out, without the fan's
// overreach beyond a concave polygon; any other set a fan around its first point.
QList<int> areaSetTriangles(const QList<QVector3D> &set);

// A measured value as the window shows it: four significant digits, trailing zeros dropped,
// exponent notation from ten thousand up and below one ten-thousandth.
constexpr int measurementDigits = 4;

struct Measurement
{
    float value = 0;         // as polylineLength, angleAt or polygonArea give it
    QList<QVector3D> points; // what the stored set keeps
};

// The measurement of kind Distance, Angle or Area of the current set's `points`; none when they
// are too few (or, for an angle, not exactly three) or the kind is none of these.
std::optional<Measurement> measure(int typeId, const QList<QVector3D> &points);

// A measured value of kind Distance, Angle or Area as the window shows it, converted from the
// scan's unit: millimetres (or units), degrees, square centimetres (or square units).
ShownQuantity measuredQuantity(int typeId, float value, LengthUnit unit);

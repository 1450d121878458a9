// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"

#include <QList>
#include <QString>
#include <QVector3D>

#include <optional>

// What a point set measures, as the list of sets, the status bar and the exports give it.

// The kind of a set as the exports name it: "annotation", "distance", "angle", "area", and
// "points" for a kind only a settings file can name.
QString kindKey(int typeId);

// The points the user picked for a set: those it keeps, but an area's corners without the
// centroid and the repeated first corner that the set keeps for drawing.
QList<QVector3D> pickedPoints(const PointCloud &set);

struct SetValue
{
    // Converted from the scan's unit as the window shows it: millimetres (or units), degrees,
    // square centimetres (or square units).
    ShownQuantity total;
    // Of a distance over more than two points: each segment, in the total's unit.
    QList<double> segments;
};

// What `points` measure as kind `typeId` (Distance, Angle or Area; see measure); none where they
// are too few for it, or for any other kind.
std::optional<SetValue> measuredValue(int typeId, const QList<QVector3D> &points, LengthUnit unit);

// What a stored set measures as its kind; none for annotations, other kinds, and sets without
// the points their kind needs.
std::optional<SetValue> storedSetValue(const PointCloud &set, LengthUnit unit);

// "70 mm", or "85.23 mm (30.00 + 40.00 + 15.23)" with segments: the total with four significant
// digits, each segment to as many decimals as the total shows.
QString valueText(const SetValue &value);

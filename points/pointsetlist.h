// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/pointcloud.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The changes the point commands make to the list of point sets: the stored sets in label order,
// then the current set that picking extends. None reads or writes past the end of a list.

// The empty blue set that picked points go into.
PointCloud freshCurrentSet();

// The point a label's leader line points to: the vertex of an angle, else the first point; none
// for a set that lacks it (only a hand-edited settings file makes one).
std::optional<QVector3D> anchorPoint(const PointCloud &set);

// Whether `index` names a stored set, one with a label: any set but the last.
bool isStoredSet(const QList<PointCloud> &sets, int index);

// The points of the current set; none for an empty list.
QList<QVector3D> currentPoints(const QList<PointCloud> &sets);

// Gives the current set its colour, kind and text, which makes it the last stored set, and opens
// a fresh current set.
void finishCurrentSet(QList<PointCloud> &sets, const QColor &color, int typeId,
                      const QString &text);

// Takes the last point off the current set, if it has one.
void removeLastPoint(QList<PointCloud> &sets);

// Empties the current set; the stored sets stay.
void removeAllPoints(QList<PointCloud> &sets);

// A new text for a stored set and, when `color` is valid, a new colour. Nothing for an index
// that names no stored set.
void editStoredSet(QList<PointCloud> &sets, int index, const QString &text, const QColor &color);

// Removes the stored set at `index`; nothing for an index that names no stored set.
void deleteStoredSet(QList<PointCloud> &sets, int index);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/pointsetlist.h"

#include <QVector4D>

#include <algorithm>
#include <utility>
#include <vector>

PointCloud freshCurrentSet()
{
    PointCloud set;
    set.color = QColor(Qt::blue);
    return set;
}

std::optional<QVector3D> anchorPoint(const PointCloud &set)
{
    const qsizetype anchor = set.typeId == PointCloud::Angle ? 1 : 0;
    if (anchor >= set.points.size())
        return std::nullopt;
    return set.points[anchor];
}

bool isStoredSet(const QList<PointCloud> &sets, int index)
{
    return index >= 0 && index < sets.size() - 1;
}

QList<QVector3D> currentPoints(const QList<PointCloud> &sets)
{
    return sets.isEmpty() ? QList<QVector3D>() : sets.last().points;
}

void finishCurrentSet(QList<PointCloud> &sets, const QColor &color, int typeId, const QString &text)
{
    if (sets.isEmpty())
        return;
    PointCloud &finished = sets.last();
    finished.color = color;
    finished.typeId = typeId;
    finished.text = text;
    sets << freshCurrentSet();
}

void removeLastPoint(QList<PointCloud> &sets)
{
    if (!sets.isEmpty() && !sets.last().points.isEmpty())
        sets.last().points.removeLast();
}

void removeAllPoints(QList<PointCloud> &sets)
{
    if (!sets.isEmpty())
        sets.last().points.clear();
}

void editStoredSet(QList<PointCloud> &sets, int index, const QString &text, const QColor &color)
{
    if (!isStoredSet(sets, index))
        return;
    PointCloud &set = sets[index];
    set.text = text;
    if (color.isValid())
        set.color = color;
}

void deleteStoredSet(QList<PointCloud> &sets, int index)
{
    if (isStoredSet(sets, index))
        sets.removeAt(index);
}

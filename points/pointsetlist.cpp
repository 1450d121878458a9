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

std::optional<float> screenHeight(const PointCloud &set, const QMatrix4x4 &mvp)
{
    if (set.points.isEmpty())
        return std::nullopt;
    const QVector4D clip = mvp.map(QVector4D(set.points.first(), 1));
    if (!(clip.w() > 0))
        return std::nullopt;
    return clip.y() / clip.w();
}

void rearrangeStoredSets(QList<PointCloud> &sets, const QMatrix4x4 &mvp)
{
    if (sets.size() < 3)
        return;
    std::vector<std::pair<std::optional<float>, PointCloud>> stored;
    stored.reserve(size_t(sets.size() - 1));
    for (qsizetype i = 0; i + 1 < sets.size(); ++i)
        stored.emplace_back(screenHeight(sets[i], mvp), sets[i]);

    const auto keyless = std::stable_partition(
        stored.begin(), stored.end(), [](const auto &entry) { return entry.first.has_value(); });
    for (auto i = stored.begin(); i != keyless; ++i)
        for (auto j = i + 1; j != keyless; ++j)
            if (*j->first > *i->first)
                std::swap(*i, *j);

    for (size_t i = 0; i < stored.size(); ++i)
        sets[qsizetype(i)] = std::move(stored[i].second);
}

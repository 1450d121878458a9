// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/labelorder.h"

#include "scene/windowprojection.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// How far down a set's first point shows in a window one pixel high; none without a place.
std::optional<double> screenDepth(const PointCloud &set, const QMatrix4x4 &mvp)
{
    if (set.points.isEmpty())
        return std::nullopt;
    const std::optional<QPointF> position = windowPosition(mvp, set.points.first(), QSize(1, 1));
    return position ? std::optional(position->y()) : std::nullopt;
}

} // namespace

void rearrangeStoredSets(QList<PointCloud> &sets, const QMatrix4x4 &mvp)
{
    if (sets.size() < 3)
        return;
    std::vector<std::pair<std::optional<double>, PointCloud>> stored;
    stored.reserve(size_t(sets.size() - 1));
    for (qsizetype i = 0; i + 1 < sets.size(); ++i)
        stored.emplace_back(screenDepth(sets[i], mvp), sets[i]);

    const auto keyless = std::stable_partition(
        stored.begin(), stored.end(), [](const auto &entry) { return entry.first.has_value(); });
    for (auto i = stored.begin(); i != keyless; ++i)
        for (auto j = i + 1; j != keyless; ++j)
            if (*j->first < *i->first)
                std::swap(*i, *j);

    for (size_t i = 0; i < stored.size(); ++i)
        sets[qsizetype(i)] = std::move(stored[i].second);
}

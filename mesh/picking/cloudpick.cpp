// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/picking/cloudpick.h"

#include "mesh/parallel.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace {

struct Candidate
{
    double distance = std::numeric_limits<double>::infinity(); // pixels, at least drawnRadius
    double depth = 0;                                          // z / w, growing away from the eye
    qsizetype point = -1;

    bool isBetterThan(const Candidate &other) const
    {
        if (distance != other.distance)
            return distance < other.distance;
        if (depth != other.depth)
            return depth < other.depth;
        return point < other.point;
    }
};

struct Row
{
    double x, y, z, w;

    double at(const QVector3D &p) const { return x * p.x() + y * p.y() + z * p.z() + w; }
};

} // namespace

std::optional<qsizetype> pickCloudPoint(const QList<QVector3D> &points, const Matrix4d &meshToClip,
                                        const CloudPick &click)
{
    const auto row = [&meshToClip](int r) {
        return Row{meshToClip(r, 0), meshToClip(r, 1), meshToClip(r, 2), meshToClip(r, 3)};
    };
    const Row clipX = row(0), clipY = row(1), clipZ = row(2), clipW = row(3);
    // The offset of a point's pixel from the click, times w: linear in the point, so that the
    // test for the radius needs no division.
    const double halfWidth = click.windowSize.width() / 2;
    const double halfHeight = click.windowSize.height() / 2;
    const double dx0 = halfWidth - click.position.x(), dy0 = halfHeight - click.position.y();
    const Row offsetX{clipX.x * halfWidth + clipW.x * dx0, clipX.y * halfWidth + clipW.y * dx0,
                      clipX.z * halfWidth + clipW.z * dx0, clipX.w * halfWidth + clipW.w * dx0};
    const Row offsetY{-clipY.x * halfHeight + clipW.x * dy0, -clipY.y * halfHeight + clipW.y * dy0,
                      -clipY.z * halfHeight + clipW.z * dy0, -clipY.w * halfHeight + clipW.w * dy0};
    const double squaredRadius = click.radius * click.radius;

    Candidate best;
    std::mutex bestLock;
    const QVector3D *point = points.constData();
    forEachPart(points.size(), 1 << 18, [&](qsizetype first, qsizetype last) {
        Candidate mine;
        for (qsizetype i = first; i < last; ++i) {
            const QVector3D &p = point[i];
            const double w = clipW.at(p);
            const double dx = offsetX.at(p), dy = offsetY.at(p);
            // Also false for a point that is not finite.
            if (!(w > 0 && dx * dx + dy * dy <= squaredRadius * w * w))
                continue;
            const double depth = clipZ.at(p) / w;
            if (!(depth >= -1 && depth <= 1))
                continue; // clipped by the near or far plane: not drawn
            const Candidate candidate{std::max(std::hypot(dx, dy) / w, click.drawnRadius), depth,
                                      i};
            if (candidate.isBetterThan(mine))
                mine = candidate;
        }
        const std::lock_guard<std::mutex> guard(bestLock);
        if (mine.isBetterThan(best))
            best = mine;
    });
    if (best.point < 0)
        return std::nullopt;
    return best.point;
}

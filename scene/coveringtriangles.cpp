// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/coveringtriangles.h"

#include "mesh/parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The float rounding of a vertex stage and viewport transform stays well within this many units
// in the last place of the terms it sums.
constexpr double roundingUnits = 16 * std::numeric_limits<float>::epsilon() / 2;
// Rasterisers snap vertices to 1/256 pixel or finer; this covers the snap with room to spare.
constexpr double snapMargin = 1.0 / 64;
constexpr int widestViewport = std::numeric_limits<qint16>::max() - 1;

// Rounded up and down, for values already clamped to a small range: a conversion to int costs
// far less than a call to ceil() or floor().
int roundedUp(double value)
{
    const int truncated = int(value);
    return truncated + (truncated < value);
}

int roundedDown(double value)
{
    const int truncated = int(value);
    return truncated - (truncated > value);
}

// The pixel centres along one axis of `size` pixels, as [low, high] counted from the viewport's
// edge, that a window coordinate `pixels` (from that edge) may stand on or next to, give or take
// `margin`; clamped to one beyond either end.
std::pair<qint16, qint16> centresNear(double pixels, double margin, int size)
{
    const double low = std::clamp(pixels - margin - 0.5, 0.0, double(size));
    const double high = std::clamp(pixels + margin - 0.5, -1.0, double(size - 1));
    return {qint16(roundedUp(low)), qint16(roundedDown(high))};
}

} // namespace

bool CoveringTriangles::place(const QList<QVector3D> &vertices, const QMatrix4x4 &mvp,
                              const QRect &viewport)
{
    if (viewport.width() > widestViewport || viewport.height() > widestViewport ||
        viewport.isEmpty()) {
        clear();
        return false;
    }
    if (placed && vertices.constData() == placedVertices.constData() &&
        vertices.size() == placedVertices.size() && mvp == placedMatrix &&
        viewport == placedViewport)
        return true;
    placedVertices = vertices;
    placedMatrix = mvp;
    placedViewport = viewport;
    placed = true;
    // Written whole below: no zero fill first.
    if (spanRoom < vertices.size()) {
        spans.reset();
        spans.reset(new Span[size_t(vertices.size())]);
        spanRoom = vertices.size();
    }

    const float *m = mvp.constData(); // column by column
    const QVector3D *vertex = vertices.constData();
    Span *span = spans.get();
    const int width = viewport.width();
    const int height = viewport.height();
    const double halfWidth = 0.5 * width, halfHeight = 0.5 * height;
    const double originSize = std::abs(viewport.x()) + std::abs(viewport.y());
    const Span anywhere{0, qint16(width - 1), 0, qint16(height - 1)};
    forEachPart(vertices.size(), 1 << 16, [=](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i) {
            const double x = vertex[i].x(), y = vertex[i].y(), z = vertex[i].z();
            // Clip coordinates x, y and w, and the sums of their terms' sizes.
            const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
            const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
            const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
            const double sx =
                std::abs(m[0] * x) + std::abs(m[4] * y) + std::abs(m[8] * z) + std::abs(m[12]);
            const double sy =
                std::abs(m[1] * x) + std::abs(m[5] * y) + std::abs(m[9] * z) + std::abs(m[13]);
            const double sw =
                std::abs(m[3] * x) + std::abs(m[7] * y) + std::abs(m[11] * z) + std::abs(m[15]);
            // Behind the eye, or not a point at all: the clipper decides.
            if (!(w > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(w)) {
                span[i] = anywhere;
                continue;
            }
            const double toNdc = 1 / w;
            const double nx = cx * toNdc, ny = cy * toNdc;
            const double px = (nx + 1) * halfWidth, py = (ny + 1) * halfHeight;
            const double ax = std::abs(nx), ay = std::abs(ny);
            const double rx = roundingUnits * (((sx + ax * sw) * toNdc + ax + 1) * halfWidth +
                                               std::abs(px) + originSize);
            const double ry = roundingUnits * (((sy + ay * sw) * toNdc + ay + 1) * halfHeight +
                                               std::abs(py) + originSize);
            const auto [xLow, xHigh] = centresNear(px, rx + snapMargin, width);
            const auto [yLow, yHigh] = centresNear(py, ry + snapMargin, height);
            span[i] = {xLow, xHigh, yLow, yHigh};
        }
    });
    return true;
}

qsizetype CoveringTriangles::keep(const int *indices, qsizetype count, int *kept) const
{
    const qsizetype entries = count - count % 3;
    if (!placed) {
        std::copy(indices, indices + entries, kept);
        return entries;
    }
    const Span *span = spans.get();
    qsizetype out = 0;
    for (qsizetype t = 0; t < entries; t += 3) {
        const int i = indices[t], j = indices[t + 1], k = indices[t + 2];
        const Span &a = span[i], &b = span[j], &c = span[k];
        const bool column =
            std::min({a.xLow, b.xLow, c.xLow}) <= std::max({a.xHigh, b.xHigh, c.xHigh});
        const bool row =
            std::min({a.yLow, b.yLow, c.yLow}) <= std::max({a.yHigh, b.yHigh, c.yHigh});
        // Written either way, kept by moving on: half of them go, at random, past any branch
        // predictor.
        kept[out] = i;
        kept[out + 1] = j;
        kept[out + 2] = k;
        out += 3 * qsizetype(column && row);
    }
    return out;
}

void CoveringTriangles::clear()
{
    placedVertices = {};
    placed = false;
    spans.reset();
    spanRoom = 0;
}

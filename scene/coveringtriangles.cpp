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

struct Axis
{
    double low, high; // the pixel centres' range, as counts from the viewport's edge
};

// The centres along one axis that a window coordinate `pixels` (from the viewport's edge, of
// `size` pixels) may stand on or next to, give or take `margin`.
Axis centresNear(double pixels, double margin, int size)
{
    const double low = std::ceil(pixels - margin - 0.5);
    const double high = std::floor(pixels + margin - 0.5);
    return {std::clamp(low, 0.0, double(size)), std::clamp(high, -1.0, double(size - 1))};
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
    spans.resize(size_t(vertices.size()));

    const float *m = mvp.constData(); // column by column
    const QVector3D *vertex = vertices.constData();
    Span *span = spans.data();
    const int width = viewport.width();
    const int height = viewport.height();
    const Span anywhere{0, qint16(width - 1), 0, qint16(height - 1)};
    forEachPart(vertices.size(), 1 << 16, [=](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i) {
            const double p[3] = {vertex[i].x(), vertex[i].y(), vertex[i].z()};
            // Clip coordinates x, y and w, and the sums of their terms' sizes.
            constexpr int rows[3] = {0, 1, 3};
            double clip[3], size[3];
            for (int k = 0; k < 3; ++k) {
                clip[k] = m[12 + rows[k]];
                size[k] = std::abs(clip[k]);
                for (int column = 0; column < 3; ++column) {
                    const double term = double(m[4 * column + rows[k]]) * p[column];
                    clip[k] += term;
                    size[k] += std::abs(term);
                }
            }
            const double w = clip[2];
            // Behind the eye, or not a point at all: the clipper decides.
            if (!(w > 0) || !std::isfinite(clip[0]) || !std::isfinite(clip[1]) ||
                !std::isfinite(w)) {
                span[i] = anywhere;
                continue;
            }
            Axis axes[2];
            for (int k = 0; k < 2; ++k) {
                const double half = 0.5 * (k == 0 ? width : height);
                const double ndc = clip[k] / w;
                const double pixels = (ndc + 1) * half;
                const double rounding =
                    roundingUnits *
                    (((size[k] + std::abs(ndc) * size[2]) / w + std::abs(ndc) + 1) * half +
                     std::abs(pixels) + (k == 0 ? viewport.x() : viewport.y()));
                axes[k] = centresNear(pixels, rounding + snapMargin, k == 0 ? width : height);
            }
            span[i] = {qint16(axes[0].low), qint16(axes[0].high), qint16(axes[1].low),
                       qint16(axes[1].high)};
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
    const Span *span = spans.data();
    qsizetype out = 0;
    for (qsizetype t = 0; t < entries; t += 3) {
        const Span &a = span[indices[t]];
        const Span &b = span[indices[t + 1]];
        const Span &c = span[indices[t + 2]];
        const bool column =
            std::min({a.xLow, b.xLow, c.xLow}) <= std::max({a.xHigh, b.xHigh, c.xHigh});
        const bool row =
            std::min({a.yLow, b.yLow, c.yLow}) <= std::max({a.yHigh, b.yHigh, c.yHigh});
        if (column && row) {
            kept[out] = indices[t];
            kept[out + 1] = indices[t + 1];
            kept[out + 2] = indices[t + 2];
            out += 3;
        }
    }
    return out;
}

void CoveringTriangles::clear()
{
    placedVertices = {};
    placed = false;
    spans = {};
}

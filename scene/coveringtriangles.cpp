// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/coveringtriangles.h"

#include "mesh/parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// The float rounding of a vertex stage and viewport transform stays well within this many units
// in the last place of the terms it sums.
constexpr double roundingUnits = 16 * std::numeric_limits<float>::epsilon() / 2;
// Rasterisers snap vertices to 1/256 pixel or finer; this covers the snap with room to spare.
constexpr double snapMargin = 1.0 / 64;

// Rounded up and down, for values within the range of int: a conversion costs far less than a
// call to ceil() or floor().
int roundedUp(float value)
{
    const int truncated = int(value);
    return truncated + (float(truncated) < value);
}

int roundedDown(float value)
{
    const int truncated = int(value);
    return truncated - (float(truncated) > value);
}

// The largest size of a finite coordinate of any axis.
float largestCoordinate(const QList<QVector3D> &vertices)
{
    const float *coordinate = reinterpret_cast<const float *>(vertices.constData());
    const qsizetype count = 3 * vertices.size();
    float largest = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const float size = std::abs(coordinate[i]);
        largest = size <= std::numeric_limits<float>::max() && size > largest ? size : largest;
    }
    return largest;
}

} // namespace

void CoveringTriangles::place(const QList<QVector3D> &vertices, const QMatrix4x4 &mvp,
                              const QRect &viewport)
{
    // Nothing shows, or more than a span can count: every triangle goes to the rasteriser.
    if (viewport.isEmpty() || viewport.width() >= std::numeric_limits<qint16>::max() ||
        viewport.height() >= std::numeric_limits<qint16>::max()) {
        clear();
        return;
    }
    if (placed && vertices.constData() == placedVertices.constData() &&
        vertices.size() == placedVertices.size() && mvp == placedMatrix &&
        viewport == placedViewport)
        return;
    placedVertices = vertices;
    placedMatrix = mvp;
    placedViewport = viewport;
    placed = true;
    width = viewport.width();
    height = viewport.height();
    // Written whole below: no zero fill first.
    if (placeRoom < vertices.size()) {
        places.reset();
        spans.reset();
        places.reset(new Place[size_t(vertices.size())]);
        spans.reset(new Span[size_t(vertices.size())]);
        placeRoom = vertices.size();
    }

    const float *m = mvp.constData(); // column by column
    // The size of the terms a vertex stage sums for clip x, y and w, at most; their rounding
    // moves a vertex by this much over w, in clip units.
    const double largest = largestCoordinate(vertices);
    const auto termSizes = [&](int row) {
        return (std::abs(m[row]) + std::abs(m[4 + row]) + std::abs(m[8 + row])) * largest +
               std::abs(m[12 + row]);
    };
    const double sizeX = termSizes(0), sizeY = termSizes(1), sizeW = termSizes(3);
    const QVector3D *vertex = vertices.constData();
    Place *place = places.get();
    Span *span = spans.get();
    const int lastColumn = width - 1, lastRow = height - 1;
    const Span anywhere{0, qint16(lastColumn), 0, qint16(lastRow)};
    const double halfWidth = 0.5 * width, halfHeight = 0.5 * height;
    // Window positions are kept within this reach, where floats still hold them to a small part
    // of a pixel and int holds them whole; further out they only need to stay outside.
    const double reach = 4.0 * std::max(width, height) + 4;
    const double storing = 2 * reach * std::numeric_limits<float>::epsilon();
    const double fixedMargin = snapMargin + storing +
                               roundingUnits * (std::max(halfWidth, halfHeight) + reach +
                                                std::abs(viewport.x()) + std::abs(viewport.y()));
    std::mutex largestMargin;
    margin = 0;
    forEachPart(
        vertices.size(), 1 << 16, [&, m, vertex, place, span](qsizetype first, qsizetype last) {
            double partMargin = 0;
            for (qsizetype i = first; i < last; ++i) {
                const double x = vertex[i].x(), y = vertex[i].y(), z = vertex[i].z();
                const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
                const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
                const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
                const double toNdc = 1 / w;
                const double nx = cx * toNdc, ny = cy * toNdc;
                const double ax = std::abs(nx), ay = std::abs(ny);
                const double vertexMargin =
                    fixedMargin +
                    roundingUnits * toNdc *
                        std::max((sizeX + ax * sizeW) * halfWidth,
                                 (sizeY + ay * sizeW) * halfHeight) +
                    roundingUnits * std::max(ax * halfWidth, ay * halfHeight);
                // Pixel centres fall on whole numbers.
                const double px = (nx + 1) * halfWidth - 0.5, py = (ny + 1) * halfHeight - 0.5;
                // Behind the eye, or not a point at all: the clipper decides.
                if (!(w > 0) || !(vertexMargin < reach)) {
                    place[i] = {std::numeric_limits<float>::quiet_NaN(), 0};
                    span[i] = anywhere;
                    continue;
                }
                partMargin = std::max(partMargin, vertexMargin);
                const float shownX = float(std::clamp(px, -reach, reach));
                const float shownY = float(std::clamp(py, -reach, reach));
                const float around = float(vertexMargin);
                place[i] = {shownX, shownY};
                // Clamped to one beyond the viewport on either side.
                span[i] = {qint16(std::clamp(roundedUp(shownX - around), 0, width)),
                           qint16(std::clamp(roundedDown(shownX + around), -1, lastColumn)),
                           qint16(std::clamp(roundedUp(shownY - around), 0, height)),
                           qint16(std::clamp(roundedDown(shownY + around), -1, lastRow))};
            }
            const std::lock_guard<std::mutex> lock(largestMargin);
            margin = std::max(margin, partMargin);
        });
}

qsizetype CoveringTriangles::keep(const int *indices, qsizetype count, int *kept) const
{
    const qsizetype entries = count - count % 3;
    if (!placed) {
        std::copy(indices, indices + entries, kept);
        return entries;
    }
    const Place *place = places.get();
    const Span *span = spans.get();
    qsizetype out = 0;
    for (qsizetype t = 0; t < entries; t += 3) {
        const int i = indices[t], j = indices[t + 1], k = indices[t + 2];
        const Span &a = span[i], &b = span[j], &c = span[k];
        // The centres within the corners' box, widened by their margins.
        const int left = std::min({a.left, b.left, c.left});
        const int right = std::max({a.right, b.right, c.right});
        const int bottom = std::min({a.bottom, b.bottom, c.bottom});
        const int top = std::max({a.top, b.top, c.top});
        bool covers = left <= right && bottom <= top;
        // Most small triangles near a centre have but the one: is it inside?
        if (covers && left == right && bottom == top)
            covers = mayHold(place[i], place[j], place[k], left, bottom);
        // Written either way, kept by moving on: many go, at random, past any branch predictor.
        kept[out] = i;
        kept[out + 1] = j;
        kept[out + 2] = k;
        out += 3 * qsizetype(covers);
    }
    return out;
}

bool CoveringTriangles::mayHold(const Place &a, const Place &b, const Place &c, int column,
                                int row) const
{
    // A corner that may be anywhere (not a number) leaves the question to the rasteriser.
    if (!(margin <= 1) || std::isnan(a.x + b.x + c.x))
        return true;
    // Corners relative to the centre, exact in double.
    const double ax = double(a.x) - column, ay = double(a.y) - row;
    const double bx = double(b.x) - column, by = double(b.y) - row;
    const double cx = double(c.x) - column, cy = double(c.y) - row;
    // Twice the signed area of the corners with the centre, edge by edge; the triangle holds the
    // centre where all three have the sign of its own area. Moving the corners by the margin
    // moves each by at most its slack.
    const double ab = ax * by - ay * bx, bc = bx * cy - by * cx, ca = cx * ay - cy * ax;
    const auto slack = [this](double px, double py, double qx, double qy) {
        return margin *
               (2 * (std::abs(px) + std::abs(py) + std::abs(qx) + std::abs(qy)) + 4 * margin);
    };
    const double abSlack = slack(ax, ay, bx, by), bcSlack = slack(bx, by, cx, cy),
                 caSlack = slack(cx, cy, ax, ay);
    // Too flat to tell which way round it turns.
    const double area = ab + bc + ca;
    if (std::abs(area) <= abSlack + bcSlack + caSlack)
        return true;
    const double side = area > 0 ? 1 : -1;
    return side * ab >= -abSlack && side * bc >= -bcSlack && side * ca >= -caSlack;
}

void CoveringTriangles::clear()
{
    placedVertices = {};
    placed = false;
    places.reset();
    spans.reset();
    placeRoom = 0;
}

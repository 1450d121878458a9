// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/coveringtriangles.h"

#include "mesh/parallel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

// Vertices are placed in chunks of this many, as the triangles first need them: a frame drawn in
// turns spreads the work over its turns.
constexpr int chunkOrder = 12;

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
    margin = 0;
    // Written as they are needed: no zero fill first.
    if (placeRoom < vertices.size()) {
        places.reset();
        spans.reset();
        places.reset(new Place[size_t(vertices.size())]);
        spans.reset(new Span[size_t(vertices.size())]);
        placeRoom = vertices.size();
    }
    chunksPlaced.assign(size_t((vertices.size() >> chunkOrder) + 1), 0);
}

void CoveringTriangles::placeAll()
{
    if (!placed)
        return;
    std::mutex merging;
    forEachPart(qsizetype(chunksPlaced.size()), 4, [&](qsizetype first, qsizetype last) {
        double partMargin = 0;
        for (qsizetype chunk = first; chunk < last; ++chunk) {
            if (!chunksPlaced[size_t(chunk)])
                partMargin = std::max(partMargin, placeChunk(chunk));
        }
        const std::lock_guard<std::mutex> lock(merging);
        margin = std::max(margin, partMargin);
    });
}

double CoveringTriangles::placeChunk(qsizetype chunk)
{
    chunksPlaced[size_t(chunk)] = 1;
    const qsizetype first = chunk << chunkOrder;
    const qsizetype last = std::min(first + (qsizetype(1) << chunkOrder), placedVertices.size());
    const QVector3D *vertex = placedVertices.constData();
    const float *m = placedMatrix.constData(); // column by column

    const int lastColumn = width - 1, lastRow = height - 1;
    const double halfWidth = 0.5 * width, halfHeight = 0.5 * height;
    // Window positions are kept within this reach, where floats still hold them to a small part
    // of a pixel and int holds them whole; further out they only need to stay outside.
    const double reach = 4.0 * std::max(width, height) + 4;
    const double storing = 2 * reach * std::numeric_limits<float>::epsilon();
    const double fixedMargin =
        snapMargin + storing +
        roundingUnits * (std::max(halfWidth, halfHeight) + reach + std::abs(placedViewport.x()) +
                         std::abs(placedViewport.y()));
    Place *place = places.get();
    Span *span = spans.get();
    double largestMargin = 0;
    for (qsizetype i = first; i < last; ++i) {
        const double x = vertex[i].x(), y = vertex[i].y(), z = vertex[i].z();
        const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
        // The sizes of the terms summed for clip x, y and w: their rounding moves the vertex by
        // that over w, in clip units.
        const double sizeX =
            std::abs(m[0] * x) + std::abs(m[4] * y) + std::abs(m[8] * z) + std::abs(m[12]);
        const double sizeY =
            std::abs(m[1] * x) + std::abs(m[5] * y) + std::abs(m[9] * z) + std::abs(m[13]);
        const double sizeW =
            std::abs(m[3] * x) + std::abs(m[7] * y) + std::abs(m[11] * z) + std::abs(m[15]);
        const double toNdc = 1 / w;
        const double nx = cx * toNdc, ny = cy * toNdc;
        const double ax = std::abs(nx), ay = std::abs(ny);
        const double vertexMargin =
            fixedMargin +
            roundingUnits * toNdc *
                std::max((sizeX + ax * sizeW) * halfWidth, (sizeY + ay * sizeW) * halfHeight) +
            roundingUnits * std::max(ax * halfWidth, ay * halfHeight);
        // Pixel centres fall on whole numbers.
        const double px = (nx + 1) * halfWidth - 0.5, py = (ny + 1) * halfHeight - 0.5;
        // Behind the eye, or not a point at all: the clipper decides.
        if (!(w > 0) || !(vertexMargin < reach)) {
            place[i] = {std::numeric_limits<float>::quiet_NaN(), 0};
            span[i] = {0, qint16(lastColumn), 0, qint16(lastRow)};
            continue;
        }
        largestMargin = std::max(largestMargin, vertexMargin);
        const float shownX = float(std::clamp(px, -reach, reach));
        const float shownY = float(std::clamp(py, -reach, reach));
        const float around = float(vertexMargin);
        // A place held at the reach is no place for the edge test.
        const bool within = std::abs(px) < reach && std::abs(py) < reach;
        place[i] = {within ? shownX : std::numeric_limits<float>::quiet_NaN(), shownY};
        // Clamped to one beyond the viewport on either side.
        span[i] = {qint16(std::clamp(roundedUp(shownX - around), 0, width)),
                   qint16(std::clamp(roundedDown(shownX + around), -1, lastColumn)),
                   qint16(std::clamp(roundedUp(shownY - around), 0, height)),
                   qint16(std::clamp(roundedDown(shownY + around), -1, lastRow))};
    }
    return largestMargin;
}

qsizetype CoveringTriangles::keep(const int *indices, qsizetype count, int *kept)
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
        for (const int v : {i, j, k}) {
            if (!chunksPlaced[size_t(v >> chunkOrder)])
                margin = std::max(margin, placeChunk(v >> chunkOrder));
        }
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

qsizetype CoveringTriangles::keepOnAllCores(const int *indices, qsizetype count, int *kept)
{
    placeAll();
    // Each part writes its triangles where its own begin; they then move up behind each other.
    struct Part
    {
        qsizetype first, kept;
    };
    std::vector<Part> parts;
    std::mutex adding;
    forEachPart(count / 3, 1 << 15, [&](qsizetype first, qsizetype last) {
        const qsizetype partKept = keep(indices + 3 * first, 3 * (last - first), kept + 3 * first);
        const std::lock_guard<std::mutex> lock(adding);
        parts.push_back({3 * first, partKept});
    });
    std::sort(parts.begin(), parts.end(),
              [](const Part &a, const Part &b) { return a.first < b.first; });
    qsizetype out = 0;
    for (const Part &part : parts) {
        std::copy(kept + part.first, kept + part.first + part.kept, kept + out);
        out += part.kept;
    }
    return out;
}

bool CoveringTriangles::mayHold(const Place &a, const Place &b, const Place &c, int column,
                                int row) const
{
    // A corner that may be anywhere or far out (not a number) leaves the question to the
    // rasteriser.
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
}

void CoveringTriangles::release()
{
    clear();
    places.reset();
    spans.reset();
    placeRoom = 0;
}

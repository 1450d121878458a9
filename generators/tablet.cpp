// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/tablet.h"

#include "generators/inscription.h"
#include "generators/noise.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// The slab before any detail: a pillow whose outline is a rounded rectangle and whose faces bulge,
// the back more than the front, as a tablet shaped in the hand. A superquadric, so that the point
// in any direction from the centre has a closed form.
struct PillowShape
{
    float halfWidth = 25, halfHeight = 35; // millimetres
    float frontDepth = 9, backDepth = 11;
    float outlineExponent = 5, frontExponent = 4, backExponent = 3;

    float depth(float z) const { return z >= 0 ? frontDepth : backDepth; }
    float exponent(float z) const { return z >= 0 ? frontExponent : backExponent; }

    float outline(const QVector3D &p) const
    {
        return std::pow(std::abs(p.x()) / halfWidth, outlineExponent) +
               std::pow(std::abs(p.y()) / halfHeight, outlineExponent);
    }

    // The surface point in `direction` from the centre: the shape function grows with the power
    // q of the distance along a ray, so one root finds it.
    QVector3D project(const QVector3D &direction) const
    {
        const float q = exponent(direction.z());
        const float f = std::pow(outline(direction), q / outlineExponent) +
                        std::pow(std::abs(direction.z()) / depth(direction.z()), q);
        return direction * std::pow(f, -1 / q);
    }

    // Outward unit normal at a surface point: the gradient of the shape function.
    QVector3D normal(const QVector3D &p) const
    {
        const float q = exponent(p.z()), e = outlineExponent;
        const float s = outline(p);
        QVector3D gradient;
        if (s > 1e-12f) {
            const float common = std::pow(s, q / e - 1);
            gradient.setX(common * std::pow(std::abs(p.x()) / halfWidth, e - 1) / halfWidth *
                          (p.x() < 0 ? -1 : 1));
            gradient.setY(common * std::pow(std::abs(p.y()) / halfHeight, e - 1) / halfHeight *
                          (p.y() < 0 ? -1 : 1));
        }
        const float c = depth(p.z());
        gradient.setZ(std::pow(std::abs(p.z()) / c, q - 1) / c * (p.z() < 0 ? -1 : 1));
        return gradient.normalized();
    }
};

// The surface of a box split into a grid of nx x ny x nz cells: vertices shared along edges and
// corners, two triangles per cell, counter-clockwise seen from outside.
MeshGeometry boxSurface(const QVector3D &low, const QVector3D &high, const int counts[3])
{
    struct Face
    {
        int axis;
        bool atHigh;
        int u, v; // u x v points outwards
    };
    static constexpr Face faces[] = {{2, true, 0, 1},  {2, false, 1, 0}, {0, true, 1, 2},
                                     {0, false, 2, 1}, {1, true, 2, 0},  {1, false, 0, 2}};
    MeshGeometry box;
    std::unordered_map<qint64, int> vertexAt; // by lattice position
    const auto vertex = [&](const int lattice[3]) {
        const qint64 key =
            (qint64(lattice[0]) * (counts[1] + 1) + lattice[1]) * (counts[2] + 1) + lattice[2];
        const auto [slot, added] = vertexAt.try_emplace(key, int(box.vertices.size()));
        if (added) {
            QVector3D position;
            for (int axis = 0; axis < 3; ++axis)
                position[axis] = low[axis] + (high[axis] - low[axis]) * float(lattice[axis]) /
                                                 float(counts[axis]);
            box.vertices.append(position);
        }
        return slot->second;
    };
    for (const Face &face : faces) {
        const int nu = counts[face.u], nv = counts[face.v];
        std::vector<int> grid(size_t(nu + 1) * size_t(nv + 1));
        int lattice[3];
        lattice[face.axis] = face.atHigh ? counts[face.axis] : 0;
        for (int b = 0; b <= nv; ++b) {
            for (int a = 0; a <= nu; ++a) {
                lattice[face.u] = a;
                lattice[face.v] = b;
                grid[size_t(b) * size_t(nu + 1) + size_t(a)] = vertex(lattice);
            }
        }
        for (int b = 0; b < nv; ++b) {
            for (int a = 0; a < nu; ++a) {
                const int *row = &grid[size_t(b) * size_t(nu + 1)];
                const int *next = row + nu + 1;
                box.indices << row[a] << row[a + 1] << next[a + 1];
                box.indices << row[a] << next[a + 1] << next[a];
            }
        }
    }
    return box;
}

// Wear and writing on the slab: how far each point of the base shape moves along its normal,
// and its colour.
class TabletSurface
{
public:
    explicit TabletSurface(const PillowShape &shape);

    // Moves the base point along its normal and gives it a colour.
    void finish(QVector3D &point, QVector3D &color) const;

private:
    struct Pit
    {
        QVector3D centre;
        float radius, depth;
    };

    float pitDepthAt(const QVector3D &point) const;

    const PillowShape &shape;
    Inscription front, back;
    std::vector<Pit> pits;
};

Inscription::Area writtenArea(const PillowShape &shape)
{
    return {-0.74f * shape.halfWidth, 0.74f * shape.halfWidth, 0.82f * shape.halfHeight,
            -0.82f * shape.halfHeight};
}

TabletSurface::TabletSurface(const PillowShape &pillow)
    : shape(pillow)
    , front(writtenArea(pillow), 0.55f, 1, 2)
    , back(writtenArea(pillow), 0.3f, 1, 3)
{
    RandomSequence random(4);
    for (int i = 0; i < 140; ++i) {
        const QVector3D direction(random.uniform(-1, 1), random.uniform(-1, 1),
                                  random.uniform(-1, 1));
        const float radius = random.uniform(0.2f, 0.8f);
        pits.push_back({shape.project(direction), radius, radius * random.uniform(0.4f, 0.6f)});
    }
}

float TabletSurface::pitDepthAt(const QVector3D &point) const
{
    float depth = 0;
    for (const Pit &pit : pits) {
        const float d2 = (point - pit.centre).lengthSquared();
        if (d2 < pit.radius * pit.radius)
            depth = qMax(depth, pit.depth * (1 - d2 / (pit.radius * pit.radius)));
    }
    return depth;
}

QVector3D mixColor(const QVector3D &a, const QVector3D &b, float t)
{
    return a + (b - a) * qBound(0.0f, t, 1.0f);
}

void TabletSurface::finish(QVector3D &point, QVector3D &color) const
{
    const QVector3D normal = shape.normal(point);
    const float facing = std::abs(normal.z());
    const float edge = 1 - facing;

    // The writing fades out where the faces turn into the edges.
    const bool onFront = point.z() >= 0;
    const QVector2D written =
        onFront ? QVector2D(point.x(), point.y()) : QVector2D(-point.x(), point.y());
    const float wear = 0.7f + 0.3f * smoothStep(-0.4f, 0.4f, fractalNoise(point / 10, 2, 31));
    const float incision =
        (onFront ? front : back).depthAt(written) * wear * smoothStep(0.55f, 0.8f, facing);

    // Flakes broken off the surface, mostly along the edges, with a rough floor.
    const float flakeField = fractalNoise(point / 7 + QVector3D(3, 7, 1), 3, 41) + 0.3f * edge;
    const float flake = smoothStep(0.44f, 0.50f, flakeField);
    const float flakeDepth = flake * 0.5f * (1 + 0.3f * valueNoise(point / 0.9f, 43));

    const float pit = pitDepthAt(point);
    const float unevenness = 0.18f * fractalNoise(point / 9, 2, 51);
    const float roughness = 0.01f * fractalNoise(point / 1.2f, 2, 53);
    const float removed = qMax(qMax(incision, flakeDepth), pit);
    point += normal * (unevenness + roughness - removed);

    // Fired clay, mottled, with fire clouds, red ochre rubbed into the surface and the writing,
    // fresher clay where flakes came off, and soil in every hollow and along the bottom edge.
    QVector3D clay = mixColor({0.84f, 0.69f, 0.48f}, {0.70f, 0.52f, 0.33f},
                              0.5f + 0.6f * fractalNoise(point / 12, 3, 61));
    clay *= 1 + 0.06f * valueNoise(point / 0.35f, 63);
    clay = mixColor(clay, {0.45f, 0.39f, 0.32f},
                    0.35f * smoothStep(0.25f, 0.7f, fractalNoise(point / 15, 3, 65)));
    const float incised = incision / Inscription::maximumDepth();
    const float ochre = 0.65f * smoothStep(0.1f, 0.5f, fractalNoise(point / 5, 3, 67)) +
                        0.3f * smoothStep(0.1f, 0.5f, incised);
    clay = mixColor(clay, {0.66f, 0.30f, 0.17f}, ochre * (1 - flake));
    clay = mixColor(clay, {0.86f, 0.77f, 0.63f}, 0.8f * flake);
    const float soil = 0.85f * smoothStep(0.05f, 0.6f, incised) + 0.6f * pit / 0.4f +
                       0.45f * smoothStep(-0.55f, -1.0f, point.y() / shape.halfHeight) *
                           (0.5f + 0.5f * valueNoise(point / 3, 69));
    clay = mixColor(clay, {0.28f, 0.22f, 0.16f}, soil);
    clay *= 1 + 0.1f * edge; // rubbed lighter where the edges were handled
    for (int channel = 0; channel < 3; ++channel)
        color[channel] = qBound(0.0f, clay[channel], 1.0f);
}

} // namespace

MeshGeometry makeTablet(qint64 triangles)
{
    const PillowShape shape;
    const float a = shape.halfWidth, b = shape.halfHeight;
    const float thickness = shape.frontDepth + shape.backDepth;
    // Cells on the faces are square; around the edges, where there is no writing, they are longer
    // across the thickness.
    constexpr float edgeStretch = 1.6f;
    const float area = 2 * (4 * a * b) + 2 * (2 * a + 2 * b) * thickness / edgeStretch;
    const float cell = std::sqrt(area / float(qMax<qint64>(triangles / 2, 6)));
    const int counts[3] = {qMax(1, int(std::lround(2 * a / cell))),
                           qMax(1, int(std::lround(2 * b / cell))),
                           qMax(1, int(std::lround(thickness / (edgeStretch * cell))))};

    MeshGeometry tablet = boxSurface({-a, -b, -shape.backDepth}, {a, b, shape.frontDepth}, counts);
    const TabletSurface surface(shape);
    tablet.colors.resize(tablet.vertices.size());
    for (qsizetype v = 0; v < tablet.vertices.size(); ++v) {
        QVector3D &point = tablet.vertices[v];
        const float irregularity = 1 + 0.012f * fractalNoise(point.normalized() * 1.7f, 2, 71);
        point = shape.project(point) * irregularity;
        surface.finish(point, tablet.colors[v]);
    }
    return tablet;
}

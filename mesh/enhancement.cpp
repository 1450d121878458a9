// SPDX-License-Identifier: GPL-3.0-or-later
// Per-vertex brightness factors from the local surface shape.
#include "mesh/largearray.h"
#include "mesh/mesh.h"
#include "mesh/parallel.h"
#include "mesh/unitvector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The threshold and weights that shape the three enhancement modes.
constexpr double strengthToThreshold = 500.0;
constexpr double edgeWeight = 7.0;

// Below this many vertices per thread, starting threads costs more than it saves.
constexpr qsizetype verticesPerThread = 20000;

enum Mode
{
    none = 0,
    darkEdges = 1,
    brightEdges = 2,
    darkValleys = 3
};

// Four floats or two doubles in one register, with element-wise arithmetic (GCC and Clang vector
// extensions). Each lane rounds exactly as the same operation on single values does.
using Float4 = float __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));
using Double2 = double __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

Float4 broadcast(float value)
{
    return Float4{value, value, value, value};
}

// The three corners of a triangle side by side, a lane each; the fourth lane repeats the first.
struct CornerLanes
{
    Float4 x, y, z;

    CornerLanes(const QVector3D *points, const int corners[3])
    {
        const QVector3D &a = points[corners[0]], &b = points[corners[1]], &c = points[corners[2]];
        x = Float4{a.x(), b.x(), c.x(), a.x()};
        y = Float4{a.y(), b.y(), c.y(), a.y()};
        z = Float4{a.z(), b.z(), c.z(), a.z()};
    }
    CornerLanes(Float4 laneX, Float4 laneY, Float4 laneZ)
        : x(laneX)
        , y(laneY)
        , z(laneZ)
    {}

    // dot(lane, v) - offset, summed as QVector3D::dotProduct sums.
    Float4 above(const QVector3D &v, float offset) const
    {
        return x * broadcast(v.x()) + y * broadcast(v.y()) + z * broadcast(v.z()) -
               broadcast(offset);
    }
};

// Lengths in double, as preciseLength takes them.
inline void preciseLengths(const CornerLanes &v, double lengths[4])
{
    const auto squares = [](Float2 x, Float2 y, Float2 z) {
        const Double2 dx = __builtin_convertvector(x, Double2);
        const Double2 dy = __builtin_convertvector(y, Double2);
        const Double2 dz = __builtin_convertvector(z, Double2);
        return dx * dx + dy * dy + dz * dz;
    };
    const Double2 low =
        squares(__builtin_shufflevector(v.x, v.x, 0, 1), __builtin_shufflevector(v.y, v.y, 0, 1),
                __builtin_shufflevector(v.z, v.z, 0, 1));
    const Double2 high =
        squares(__builtin_shufflevector(v.x, v.x, 2, 3), __builtin_shufflevector(v.y, v.y, 2, 3),
                __builtin_shufflevector(v.z, v.z, 2, 3));
    for (int lane = 0; lane < 2; ++lane) {
        lengths[lane] = std::sqrt(low[lane]);
        lengths[lane + 2] = std::sqrt(high[lane]);
    }
}

// Mesh::isInsideTriangle for the three corners of one triangle at once: the three planes through
// a point above the triangle and one edge each side by side, a lane each (the fourth repeats the
// first), each corner tested on all of them. The arithmetic is that of isInsideTriangle,
// operation for operation, so the answers are too.
void insideTriangle(const QVector3D &a, const QVector3D &b, const QVector3D &c, const QVector3D &n,
                    const CornerLanes &q, bool inside[3])
{
    const QVector3D o = a + n;
    const Float4 ox = broadcast(o.x()), oy = broadcast(o.y()), oz = broadcast(o.z());
    // The edges (a, b), (b, c), (c, a) as seen from o.
    const Float4 fromX = Float4{a.x(), b.x(), c.x(), a.x()} - ox;
    const Float4 fromY = Float4{a.y(), b.y(), c.y(), a.y()} - oy;
    const Float4 fromZ = Float4{a.z(), b.z(), c.z(), a.z()} - oz;
    const Float4 toX = Float4{b.x(), c.x(), a.x(), b.x()} - ox;
    const Float4 toY = Float4{b.y(), c.y(), a.y(), b.y()} - oy;
    const Float4 toZ = Float4{b.z(), c.z(), a.z(), b.z()} - oz;
    // The planes' normals, crossProduct(to, from), and their distances dot(o, k).
    const Float4 kx = toY * fromZ - toZ * fromY;
    const Float4 ky = toZ * fromX - toX * fromZ;
    const Float4 kz = toX * fromY - toY * fromX;
    const Float4 offset = ox * kx + oy * ky + oz * kz;
    for (int corner = 0; corner < 3; ++corner) {
        const Float4 height = broadcast(q.x[corner]) * kx + broadcast(q.y[corner]) * ky +
                              broadcast(q.z[corner]) * kz - offset;
        const Int4 below = height < broadcast(0); // -1 in the lanes of the planes it is below
        inside[corner] = (below[0] | below[1] | below[2]) == 0;
    }
}

struct CornerPass
{
    const QVector3D *vertex;
    const QVector3D *normal;
    const int *index;
    qsizetype cornerCount;
    int strength;
    float *factor;
    int *hit;

    // Adds the corner terms of every triangle to the vertices in [first, last), then takes their
    // means. Each vertex sees its corners in triangle order however the vertices are split among
    // threads, so the sums, rounded after every term, come out the same.
    template <bool valleys> void run(qsizetype first, qsizetype last) const
    {
        const auto mine = [first, count = unsigned(last - first)](int k) {
            return unsigned(k - int(first)) < count;
        };
        const double threshold = strength / strengthToThreshold;
        std::fill(factor + first, factor + last, 1.0f);
        std::fill(hit + first, hit + last, 1);
        for (qsizetype t = 0; t < cornerCount; t += 3) {
            const int corners[3] = {index[t], index[t + 1], index[t + 2]};
            if (!(mine(corners[0]) | mine(corners[1]) | mine(corners[2])))
                continue;
            const QVector3D &p0 = vertex[corners[0]], &p1 = vertex[corners[1]],
                            &p2 = vertex[corners[2]];
            const QVector3D f = unitNormal(p0, p1, p2);
            const float planeOffset = QVector3D::dotProduct(p0, f);

            // The tip of each corner's vertex normal, projected along f onto the triangle's
            // plane; its distance from the corner is how far the normal leans out of the plane.
            const CornerLanes corner(vertex, corners), vertexNormal(normal, corners);
            const CornerLanes tip(corner.x + vertexNormal.x, corner.y + vertexNormal.y,
                                  corner.z + vertexNormal.z);
            const Float4 height = tip.above(f, planeOffset);
            const CornerLanes projectedTip(tip.x - broadcast(f.x()) * height,
                                           tip.y - broadcast(f.y()) * height,
                                           tip.z - broadcast(f.z()) * height);
            double deviation[4];
            preciseLengths(CornerLanes(corner.x - projectedTip.x, corner.y - projectedTip.y,
                                       corner.z - projectedTip.z),
                           deviation);

            double terms[3];
            bool counts[3];
            if constexpr (valleys) {
                insideTriangle(p0, p1, p2, f, projectedTip, counts);
                for (int c = 0; c < 3; ++c)
                    terms[c] = 1 - deviation[c] * strength;
            } else {
                for (int c = 0; c < 3; ++c) {
                    counts[c] = deviation[c] > threshold;
                    terms[c] = 1 - edgeWeight * deviation[c];
                }
            }
            // Adding 0 leaves a factor as it is (none is ever -0), so a corner that does not
            // count adds 0 rather than taking a branch the processor cannot foresee.
            for (int c = 0; c < 3; ++c) {
                const int k = corners[c];
                if (mine(k)) {
                    factor[k] += counts[c] ? terms[c] : 0.0; // summed in double, stored as float
                    hit[k] += counts[c];
                }
            }
        }
        for (qsizetype v = first; v < last; ++v)
            factor[v] /= float(hit[v]);
    }
};

// Sums of the neighbours' factors of four vertices at once, each in its own list order: four
// independent chains of additions keep the processor busy where one would wait for each sum.
void sumNeighbours(const NeighbourLists &neighbours, const float *current, qsizetype v,
                   float sums[4])
{
    const int *entry[4], *end[4];
    qsizetype common = std::numeric_limits<qsizetype>::max();
    for (int i = 0; i < 4; ++i) {
        entry[i] = neighbours.begin(v + i);
        end[i] = neighbours.end(v + i);
        common = std::min(common, qsizetype(end[i] - entry[i]));
        sums[i] = 0;
    }
    for (qsizetype j = 0; j < common; ++j) {
        for (int i = 0; i < 4; ++i)
            sums[i] += current[entry[i][j]];
    }
    for (int i = 0; i < 4; ++i) {
        for (const int *n = entry[i] + common; n != end[i]; ++n)
            sums[i] += current[*n];
    }
}

// One smoothing pass over the vertices in [first, last): the mean of the neighbours' factors,
// all taken before the pass; a vertex without neighbours keeps its factor. `invert` gives
// 1 - mean, as bright edges show it.
void smoothRange(const NeighbourLists &neighbours, const float *current, float *out,
                 qsizetype first, qsizetype last, bool invert)
{
    const auto store = [&](qsizetype v, float sum) {
        const qsizetype count = neighbours.end(v) - neighbours.begin(v);
        const float mean = count == 0 ? current[v] : sum / float(count);
        out[v] = invert ? 1 - mean : mean;
    };
    qsizetype v = first;
    for (; v + 4 <= last; v += 4) {
        float sums[4];
        sumNeighbours(neighbours, current, v, sums);
        for (int i = 0; i < 4; ++i)
            store(v + i, sums[i]);
    }
    for (; v < last; ++v) {
        float sum = 0;
        for (const int *n = neighbours.begin(v); n != neighbours.end(v); ++n)
            sum += current[*n];
        store(v, sum);
    }
}

void smooth(const NeighbourLists &neighbours, QList<float> &factors, int passes, bool invert)
{
    QList<float> next;
    allocateLarge(next, factors.size());
    for (int pass = 0; pass < passes; ++pass) {
        const float *current = factors.constData();
        float *out = next.data();
        const bool invertNow = invert && pass + 1 == passes;
        forEachPart(factors.size(), verticesPerThread, [&](qsizetype first, qsizetype last) {
            smoothRange(neighbours, current, out, first, last, invertNow);
        });
        factors.swap(next);
    }
}

} // namespace

bool Mesh::EnhancementInputs::operator==(const EnhancementInputs &other) const
{
    return mode == other.mode && strength == other.strength && smooth == other.smooth &&
           geometryGeneration == other.geometryGeneration;
}

void Mesh::enhance(int mode, int strength, int smooth)
{
    const bool shaped = mode == darkEdges || mode == brightEdges || mode == darkValleys;
    // Without a shape mode the parameters change nothing.
    const EnhancementInputs inputs =
        shaped ? EnhancementInputs{mode, strength, smooth, geometryGeneration}
               : EnhancementInputs{none, 0, 0, geometryGeneration};
    if (enhancedFrom == inputs && enhancementFactors.size() == vertices.size())
        return;
    enhancedFrom = inputs;

    const qsizetype vertexCount = vertices.size();
    if (!shaped) {
        enhancementFactors = QList<float>();
        allocateLarge(enhancementFactors, vertexCount);
        std::fill(enhancementFactors.begin(), enhancementFactors.end(), 1.0f);
        return;
    }

    // The factors of the last call make room for these: fresh memory costs more to touch.
    QList<float> factors = std::exchange(enhancementFactors, {});
    if (factors.size() != vertexCount || !factors.isDetached())
        allocateLarge(factors, vertexCount);
    QList<int> hits;
    allocateLarge(hits, vertexCount);
    const QList<int> &surface = surfaceIndices();
    const CornerPass corners{vertices.constData(),
                             normals.constData(),
                             surface.constData(),
                             surface.size() - surface.size() % 3,
                             strength,
                             factors.data(),
                             hits.data()};
    forEachPart(vertexCount, verticesPerThread, [&](qsizetype first, qsizetype last) {
        if (mode == darkValleys)
            corners.run<true>(first, last);
        else
            corners.run<false>(first, last);
    });
    hits = QList<int>();

    const int passes = mode == darkValleys ? 2 * smooth : smooth;
    if (passes > 0) {
        if (!neighbours.isBuiltFor(vertexCount))
            computeNeighbours();
        ::smooth(neighbours, factors, passes, mode == brightEdges);
    } else if (mode == brightEdges) {
        for (float &f : factors)
            f = 1 - f;
    }
    spreadOverSeams(factors);
    enhancementFactors = std::move(factors);
}

bool Mesh::takeEnhancement(Mesh &copy)
{
    if (copy.geometryGeneration != geometryGeneration ||
        copy.vertices.constData() != vertices.constData() ||
        copy.indices.constData() != indices.constData() ||
        copy.enhancementFactors.size() != vertices.size())
        return false;
    enhancementFactors = std::exchange(copy.enhancementFactors, {});
    enhancedFrom = copy.enhancedFrom;
    if (!neighbours.isBuiltFor(vertices.size()) && copy.neighbours.isBuiltFor(vertices.size()))
        neighbours = std::move(copy.neighbours);
    return true;
}

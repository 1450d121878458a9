// Per-vertex brightness factors from the local surface shape.
#include "mesh/largearray.h"
#include "mesh/mesh.h"
#include "mesh/parallel.h"
#include "mesh/unitvector.h"

#include <algorithm>
#include <limits>
#include <optional>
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

// Mesh::isInsideTriangle for the three corners of one triangle: its three planes are made once.
// The arithmetic is that of isInsideTriangle, operation for operation, so the answers are too.
class TrianglePyramid
{
public:
    TrianglePyramid(const QVector3D &a, const QVector3D &b, const QVector3D &c, const QVector3D &n)
    {
        const QVector3D o = a + n;
        const QVector3D edges[3][2] = {{a, b}, {b, c}, {c, a}};
        for (int e = 0; e < 3; ++e) {
            planeNormals[e] = QVector3D::crossProduct(edges[e][1] - o, edges[e][0] - o);
            planeOffsets[e] = QVector3D::dotProduct(o, planeNormals[e]);
        }
    }

    bool holds(const QVector3D &q) const
    {
        // All three tests without a branch: which of them fails is anybody's guess.
        bool inside = true;
        for (int e = 0; e < 3; ++e)
            inside &= !(QVector3D::dotProduct(q, planeNormals[e]) - planeOffsets[e] < 0);
        return inside;
    }

private:
    QVector3D planeNormals[3];
    float planeOffsets[3];
};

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
        const auto mine = [first, last](int k) { return k >= first && k < last; };
        const double threshold = strength / strengthToThreshold;
        std::fill(factor + first, factor + last, 1.0f);
        std::fill(hit + first, hit + last, 1);
        for (qsizetype t = 0; t < cornerCount; t += 3) {
            const int corners[3] = {index[t], index[t + 1], index[t + 2]};
            if (!mine(corners[0]) && !mine(corners[1]) && !mine(corners[2]))
                continue;
            const QVector3D &p0 = vertex[corners[0]], &p1 = vertex[corners[1]],
                            &p2 = vertex[corners[2]];
            const QVector3D f = unitNormal(p0, p1, p2);
            const float planeOffset = QVector3D::dotProduct(p0, f);
            std::optional<TrianglePyramid> pyramid;
            if constexpr (valleys)
                pyramid.emplace(p0, p1, p2, f);
            double terms[3];
            bool counts[3];
            for (int c = 0; c < 3; ++c) {
                const int k = corners[c];
                // The tip of the vertex normal, projected along f onto the triangle's plane; its
                // distance from the corner is how far the normal leans out of the plane.
                const QVector3D tip = vertex[k] + normal[k];
                const QVector3D projectedTip =
                    tip - f * (QVector3D::dotProduct(tip, f) - planeOffset);
                const double deviation = preciseLength(vertex[k] - projectedTip);
                if constexpr (valleys) {
                    counts[c] = pyramid->holds(projectedTip);
                    terms[c] = 1 - deviation * strength;
                } else {
                    counts[c] = deviation > threshold;
                    terms[c] = 1 - edgeWeight * deviation;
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
    const CornerPass corners{vertices.constData(),
                             normals.constData(),
                             indices.constData(),
                             indices.size() - indices.size() % 3,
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
    enhancementFactors = std::move(factors);
}

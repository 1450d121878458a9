// Per-vertex brightness factors from the local surface shape.
#include "mesh/largearray.h"
#include "mesh/mesh.h"
#include "mesh/unitvector.h"

namespace {

// The threshold and weights that shape the three enhancement modes.
constexpr double strengthToThreshold = 500.0;
constexpr double edgeWeight = 7.0;

enum Mode
{
    none = 0,
    darkEdges = 1,
    brightEdges = 2,
    darkValleys = 3
};

// Mean of the neighbours' factors, all taken before the pass; a vertex without neighbours keeps
// its factor.
void smooth(const NeighbourLists &neighbours, QList<float> &factors, int passes)
{
    QList<float> next;
    allocateLarge(next, factors.size());
    for (int pass = 0; pass < passes; ++pass) {
        const float *current = factors.constData();
        float *out = next.data();
        for (qsizetype v = 0; v < factors.size(); ++v) {
            const int *begin = neighbours.begin(v), *end = neighbours.end(v);
            if (begin == end) {
                out[v] = current[v];
                continue;
            }
            float sum = 0;
            for (const int *n = begin; n != end; ++n)
                sum += current[*n];
            out[v] = sum / float(end - begin);
        }
        factors.swap(next);
    }
}

} // namespace

void Mesh::enhance(int mode, int strength, int smooth)
{
    const qsizetype vertexCount = vertices.size();
    if (mode != darkEdges && mode != brightEdges && mode != darkValleys) {
        enhancementFactors = QList<float>();
        allocateLarge(enhancementFactors, vertexCount);
        std::fill(enhancementFactors.begin(), enhancementFactors.end(), 1.0f);
        return;
    }

    QList<float> factors(vertexCount, 1.0f);
    QList<int> hits(vertexCount, 1);
    float *factor = factors.data();
    int *hit = hits.data();
    const QVector3D *vertex = vertices.constData();
    const QVector3D *normal = normals.constData();
    const int *index = indices.constData();
    const double threshold = strength / strengthToThreshold;
    const qsizetype cornerCount = indices.size() - indices.size() % 3;
    for (qsizetype t = 0; t < cornerCount; t += 3) {
        const QVector3D &p0 = vertex[index[t]], &p1 = vertex[index[t + 1]],
                        &p2 = vertex[index[t + 2]];
        const QVector3D f = unitNormal(p0, p1, p2);
        const float planeOffset = QVector3D::dotProduct(p0, f);
        for (qsizetype corner = t; corner < t + 3; ++corner) {
            const int k = index[corner];
            // The tip of the vertex normal, projected along f onto the triangle's plane; its
            // distance from the corner is how far the normal leans out of the plane.
            const QVector3D tip = vertex[k] + normal[k];
            const QVector3D projectedTip = tip - f * (QVector3D::dotProduct(tip, f) - planeOffset);
            const double deviation = preciseLength(vertex[k] - projectedTip);
            if (mode == darkValleys) {
                if (isInsideTriangle(p0, p1, p2, f, projectedTip)) {
                    factor[k] += 1 - deviation * strength; // summed in double, stored as float
                    ++hit[k];
                }
            } else if (deviation > threshold) {
                factor[k] += 1 - edgeWeight * deviation;
                ++hit[k];
            }
        }
    }
    for (qsizetype v = 0; v < vertexCount; ++v)
        factor[v] /= float(hit[v]);
    hits = QList<int>();

    const int passes = mode == darkValleys ? 2 * smooth : smooth;
    if (passes > 0) {
        if (!neighbours.isBuiltFor(vertexCount))
            computeNeighbours();
        ::smooth(neighbours, factors, passes);
    }
    if (mode == brightEdges) {
        for (float &f : factors)
            f = 1 - f;
    }
    enhancementFactors = std::move(factors);
}

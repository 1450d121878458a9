// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/mesh.h"
#include "mesh/unitvector.h"
#include "meshfixtures.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

// One triangle in the plane z = 0 whose corner 0 has a vertex normal leaning `lean` along x; the
// other corners' normals equal the face normal.
static void setLeaningTriangle(Mesh &mesh, float lean)
{
    setMesh(mesh, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2});
    mesh.normals = {{lean, 0, 1}, {0, 0, 1}, {0, 0, 1}};
}

// A fan of four triangles around vertex 0 sunk below the rim: a bowl with real creases.
static void setPyramid(Mesh &mesh)
{
    setMesh(mesh, {{0, 0, -1}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {3, 3, 3}},
            {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
}

// The enhancement written the plain way: one thread, the point-in-triangle test made afresh for
// every corner. The program's own must give exactly these bits.
static QList<float> referenceEnhancement(const Mesh &mesh, int mode, int strength, int smooth)
{
    const qsizetype vertexCount = mesh.vertices.size();
    if (mode < 1 || mode > 3)
        return QList<float>(vertexCount, 1.0f);
    QList<float> factor(vertexCount, 1.0f);
    QList<int> hit(vertexCount, 1);
    for (qsizetype t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const QVector3D &p0 = mesh.vertices[mesh.indices[t]],
                        &p1 = mesh.vertices[mesh.indices[t + 1]],
                        &p2 = mesh.vertices[mesh.indices[t + 2]];
        const QVector3D f = unitNormal(p0, p1, p2);
        const float planeOffset = QVector3D::dotProduct(p0, f);
        for (qsizetype corner = t; corner < t + 3; ++corner) {
            const int k = mesh.indices[corner];
            const QVector3D tip = mesh.vertices[k] + mesh.normals[k];
            const QVector3D projectedTip = tip - f * (QVector3D::dotProduct(tip, f) - planeOffset);
            const double deviation = preciseLength(mesh.vertices[k] - projectedTip);
            if (mode == 3) {
                if (Mesh::isInsideTriangle(p0, p1, p2, f, projectedTip)) {
                    factor[k] += 1 - deviation * strength;
                    ++hit[k];
                }
            } else if (deviation > strength / 500.0) {
                factor[k] += 1 - 7.0 * deviation;
                ++hit[k];
            }
        }
    }
    for (qsizetype v = 0; v < vertexCount; ++v)
        factor[v] /= float(hit[v]);
    NeighbourLists neighbours;
    neighbours.build(mesh.indices, vertexCount);
    for (int pass = 0; pass < (mode == 3 ? 2 * smooth : smooth); ++pass) {
        const QList<float> before = factor;
        for (qsizetype v = 0; v < vertexCount; ++v) {
            if (neighbours.begin(v) == neighbours.end(v))
                continue;
            float sum = 0;
            for (const int *n = neighbours.begin(v); n != neighbours.end(v); ++n)
                sum += before[*n];
            factor[v] = sum / float(neighbours.end(v) - neighbours.begin(v));
        }
    }
    if (mode == 2) {
        for (float &f : factor)
            f = 1 - f;
    }
    return factor;
}

// Bit for bit, so that -0 and 0 or two NaNs are told apart as a plain comparison would not.
static bool sameBits(const QList<float> &a, const QList<float> &b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), a.size() * 4) == 0;
}

// Triangles between random vertices in a box of side `size`, some of them degenerate (a corner
// repeated), and vertices that belong to no triangle: creases everywhere, in every direction.
static MeshGeometry randomTriangles(quint32 seed, int vertexCount, int triangleCount, float size)
{
    QRandomGenerator random(seed);
    MeshGeometry geometry;
    for (int v = 0; v < vertexCount; ++v)
        geometry.vertices << QVector3D(float(random.generateDouble()),
                                       float(random.generateDouble()),
                                       float(random.generateDouble())) *
                                 size;
    geometry.colors = QList<QVector3D>(vertexCount, QVector3D(1, 1, 1));
    const int used = vertexCount - vertexCount / 10;
    for (int t = 0; t < triangleCount; ++t) {
        const int a = random.bounded(used), b = random.bounded(used);
        geometry.indices << a << b << (t % 17 == 0 ? a : random.bounded(used));
    }
    return geometry;
}

// A bumpy terrain of `side` x `side` vertices, two triangles per cell, neighbours close by in
// memory as a scanner writes them.
static MeshGeometry randomTerrain(quint32 seed, int side)
{
    QRandomGenerator random(seed);
    MeshGeometry geometry;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            geometry.vertices << QVector3D(float(x), float(y), float(random.generateDouble() * 2));
    geometry.colors = QList<QVector3D>(geometry.vertices.size(), QVector3D(1, 1, 1));
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            const int v = y * side + x;
            geometry.indices << v << v + 1 << v + side + 1 << v << v + side + 1 << v + side;
        }
    }
    return geometry;
}

Q_DECLARE_METATYPE(MeshGeometry)

class TestEnhancement : public QObject
{
    Q_OBJECT
private slots:
    void flatSurfaceIsUnchanged_data();
    void flatSurfaceIsUnchanged();
    void cornerTerms_data();
    void cornerTerms();
    void deviationIsMeasuredInDoublePrecision();
    void smoothingPasses();
    void vertexWithoutNeighboursKeepsItsFactor();
    void unknownModeActsAsNone();
    void modeNoneRestoresOneEverywhere();
    void emptyMeshGivesNoFactors();
    void matchesReferenceOnRandomMeshes_data();
    void matchesReferenceOnRandomMeshes();
    void repeatedAndChangedInputsMatchReference();
    void takesTheEnhancementOfACopyOfItsGeometryOnly();
};

void TestEnhancement::flatSurfaceIsUnchanged_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("separateTriangles");
    QTest::addColumn<float>("expected");
    for (const bool separate : {false, true}) {
        const char *shape = separate ? "separate triangles" : "shared vertices";
        QTest::addRow("dark edges, %s", shape) << 1 << separate << 1.0f;
        QTest::addRow("bright edges, %s", shape) << 2 << separate << 0.0f;
        QTest::addRow("dark valleys, %s", shape) << 3 << separate << 1.0f;
    }
}

void TestEnhancement::flatSurfaceIsUnchanged()
{
    QFETCH(int, mode);
    QFETCH(bool, separateTriangles);
    QFETCH(float, expected);
    Mesh mesh;
    if (separateTriangles) // as an STL file gives them
        setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                {0, 1, 2, 3, 4, 5});
    else
        setUnitSquare(mesh);
    mesh.enhance(mode, 0, 3);
    QCOMPARE(mesh.enhancementFactors.size(), mesh.vertices.size());
    for (const float factor : std::as_const(mesh.enhancementFactors))
        QCOMPARE(factor + 1, expected + 1); // compares near 0 with the precision near 1
}

void TestEnhancement::cornerTerms_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("strength");
    QTest::addColumn<float>("lean");
    QTest::addColumn<float>("expected");

    QTest::newRow("dark edges: one corner of deviation 0.1") << 1 << 0 << 0.1f << 0.65f;
    QTest::newRow("bright edges: the same inverted") << 2 << 0 << 0.1f << 0.35f;
    QTest::newRow("dark edges: deviation equal to the threshold does not count")
        << 1 << 125 << 0.25f << 1.0f;
    QTest::newRow("dark edges: just below the threshold counts")
        << 1 << 124 << 0.25f << float((1 + (1 - 7.0 * 0.25)) / 2);
    QTest::newRow("dark edges: strength 99 sets the threshold at 0.198")
        << 1 << 99 << 0.19f << 1.0f;
    // Leaning toward the inside of the triangle, the projected tip falls inside it.
    QTest::newRow("dark valleys: term 1 - 0.05 x 60 = -2") << 3 << 60 << 0.05f << -0.5f;
    QTest::newRow("dark valleys: leaning out of the triangle does not count")
        << 3 << 60 << -0.05f << 1.0f;
}

void TestEnhancement::cornerTerms()
{
    QFETCH(int, mode);
    QFETCH(int, strength);
    QFETCH(float, lean);
    QFETCH(float, expected);
    Mesh mesh;
    setLeaningTriangle(mesh, lean);
    mesh.enhance(mode, strength, 0);
    QCOMPARE(mesh.enhancementFactors[0], expected);
    QCOMPARE(mesh.enhancementFactors[1], mode == 2 ? 0.0f : 1.0f);
}

void TestEnhancement::deviationIsMeasuredInDoublePrecision()
{
    // A lean of 3-4-5 proportions is exactly 0.026 long, the threshold of strength 13; the floats
    // nearest its legs make it just shorter in double, and single precision rounds that above.
    const QVector3D lean(0.0156f, 0.0208f, 0);
    const double threshold = 13 / 500.0;
    QVERIFY(preciseLength(lean) <= threshold);
    QVERIFY(double(float(preciseLength(lean))) > threshold);

    Mesh mesh;
    setMesh(mesh, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2});
    mesh.normals = {lean + QVector3D(0, 0, 1), {0, 0, 1}, {0, 0, 1}};
    mesh.enhance(1, 13, 0);
    QCOMPARE(mesh.enhancementFactors[0], 1.0f);
    mesh.enhance(1, 12, 0);
    QCOMPARE(mesh.enhancementFactors[0], float((1 + (1 - 7 * preciseLength(lean))) / 2));
}

void TestEnhancement::smoothingPasses()
{
    // Dark valleys runs twice as many passes as the edge modes; each pass takes the mean of the
    // neighbour list, inner neighbours counted twice, all from the factors before the pass.
    Mesh mesh;
    setPyramid(mesh);
    mesh.computeNeighbours();
    for (const int mode : {1, 3}) {
        mesh.enhance(mode, 10, 0);
        QList<float> expected = mesh.enhancementFactors;
        const int passes = mode == 3 ? 4 : 2;
        for (int pass = 0; pass < passes; ++pass) {
            const QList<float> before = expected;
            for (int v = 0; v < expected.size(); ++v) {
                const QList<int> neighbours = mesh.neighbours.of(v);
                if (neighbours.isEmpty())
                    continue;
                float sum = 0;
                for (const int n : neighbours)
                    sum += before[n];
                expected[v] = sum / float(neighbours.size());
            }
        }
        mesh.enhance(mode, 10, 2);
        QCOMPARE(mesh.enhancementFactors, expected);
        QVERIFY(expected[0] != expected[1]); // the crease made a difference
    }
}

void TestEnhancement::vertexWithoutNeighboursKeepsItsFactor()
{
    Mesh mesh;
    setPyramid(mesh); // vertex 5 belongs to no triangle
    mesh.enhance(1, 0, 4);
    QCOMPARE(mesh.enhancementFactors[5], 1.0f);
    QVERIFY(std::isfinite(mesh.enhancementFactors[0]));
}

void TestEnhancement::unknownModeActsAsNone()
{
    Mesh mesh;
    setPyramid(mesh);
    for (const int mode : {-1, 4, 99}) {
        mesh.enhance(mode, 50, 3);
        QCOMPARE(mesh.enhancementFactors, QList<float>(6, 1.0f));
    }
}

void TestEnhancement::modeNoneRestoresOneEverywhere()
{
    Mesh mesh;
    setPyramid(mesh);
    mesh.enhance(3, 60, 5);
    QVERIFY(mesh.enhancementFactors != QList<float>(6, 1.0f));
    mesh.enhance(0, 5, 3);
    QCOMPARE(mesh.enhancementFactors, QList<float>(6, 1.0f));
}

void TestEnhancement::emptyMeshGivesNoFactors()
{
    Mesh mesh;
    setMesh(mesh, {}, {});
    for (int mode = 0; mode < 4; ++mode) {
        mesh.enhance(mode, 25, 2);
        QVERIFY(mesh.enhancementFactors.isEmpty());
    }
}

void TestEnhancement::matchesReferenceOnRandomMeshes_data()
{
    QTest::addColumn<MeshGeometry>("geometry");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("smooth");

    // The large ones are split between threads; random triangles give every thread corners of
    // triangles whose other corners belong to another thread.
    const struct
    {
        const char *name;
        MeshGeometry geometry;
        bool everyStrength; // else the default only
    } meshes[] = {{"small random", randomTriangles(1, 60, 150, 10), true},
                  {"small random in metres", randomTriangles(2, 60, 150, 0.01f), true},
                  {"large random", randomTriangles(3, 45000, 90000, 100), false},
                  {"large terrain", randomTerrain(4, 212), false}};
    for (const auto &mesh : meshes) {
        for (const int mode : {1, 2, 3}) {
            const int standard = mode == 3 ? 60 : 25;
            const QList<int> strengths = !mesh.everyStrength ? QList<int>{standard}
                                         : mode == 3         ? QList<int>{1, standard, 99}
                                                             : QList<int>{0, standard, 99};
            for (const int strength : strengths) {
                for (const int smooth : {0, 3})
                    QTest::addRow("%s, mode %d, strength %d, smooth %d", mesh.name, mode, strength,
                                  smooth)
                        << mesh.geometry << mode << strength << smooth;
            }
        }
    }
}

void TestEnhancement::matchesReferenceOnRandomMeshes()
{
    QFETCH(MeshGeometry, geometry);
    QFETCH(int, mode);
    QFETCH(int, strength);
    QFETCH(int, smooth);

    Mesh mesh;
    mesh.setGeometry(std::move(geometry));
    mesh.enhance(mode, strength, smooth);
    const QList<float> expected = referenceEnhancement(mesh, mode, strength, smooth);
    QVERIFY(expected != QList<float>(expected.size(), mode == 2 ? 0.0f : 1.0f));
    QVERIFY(sameBits(mesh.enhancementFactors, expected));
}

// A call with the inputs of the last one may be skipped, but never when anything differs: the
// mode, a parameter or the geometry.
void TestEnhancement::repeatedAndChangedInputsMatchReference()
{
    Mesh mesh;
    mesh.setGeometry(randomTriangles(5, 200, 400, 10));
    const struct
    {
        int mode, strength, smooth;
        bool newGeometry;
    } calls[] = {{1, 25, 2, false}, {1, 25, 2, false}, {2, 25, 2, false}, {3, 60, 5, false},
                 {0, 60, 5, false}, {3, 60, 5, false}, {3, 61, 5, false}, {3, 61, 4, false},
                 {3, 61, 4, true},  {0, 5, 3, false},  {0, 5, 3, true}};
    for (const auto &call : calls) {
        if (call.newGeometry)
            mesh.setGeometry(randomTriangles(6, 300, 500, 10));
        mesh.enhance(call.mode, call.strength, call.smooth);
        QVERIFY(sameBits(mesh.enhancementFactors,
                         referenceEnhancement(mesh, call.mode, call.strength, call.smooth)));
    }
}

// Factors computed on a copy (as on a worker thread) come back with the neighbour lists, unless
// the geometry changed meanwhile; afterwards the same inputs recompute nothing.
void TestEnhancement::takesTheEnhancementOfACopyOfItsGeometryOnly()
{
    Mesh mesh;
    mesh.setGeometry(randomTerrain(7, 12));
    Mesh copy = mesh;
    copy.enhance(3, 40, 2);
    Mesh stale = mesh;
    stale.enhance(1, 25, 2);
    QVERIFY(mesh.takeEnhancement(copy));
    QVERIFY(sameBits(mesh.enhancementFactors, referenceEnhancement(mesh, 3, 40, 2)));
    QVERIFY(mesh.neighbours.isBuiltFor(mesh.vertices.size()));
    const float *taken = mesh.enhancementFactors.constData();
    mesh.enhance(3, 40, 2);
    QCOMPARE(mesh.enhancementFactors.constData(), taken);

    mesh.setGeometry(randomTerrain(7, 12));
    const QList<float> fresh = mesh.enhancementFactors;
    QVERIFY(!mesh.takeEnhancement(stale));
    QCOMPARE(mesh.enhancementFactors, fresh);
}

QTEST_GUILESS_MAIN(TestEnhancement)
#include "tst_enhancement.moc"

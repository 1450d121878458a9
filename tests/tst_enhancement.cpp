#include "mesh/mesh.h"
#include "mesh/unitvector.h"
#include "meshfixtures.h"

#include <QtTest>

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

QTEST_GUILESS_MAIN(TestEnhancement)
#include "tst_enhancement.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What the mesh makes of textured and joined geometry: corners joined, triangles grouped by
// material, textures decoded.
#include "fixturefile.h"
#include "mesh/finitetriangles.h"
#include "mesh/joincorners.h"
#include "mesh/materialranges.h"
#include "mesh/mesh.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A cube of side 2 as an STL file gives it: 12 triangles with corners of their own, white.
MeshGeometry separateCube()
{
    const QVector3D corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    MeshGeometry cube;
    for (const auto &face : faces) {
        for (const int k : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
            cube.indices << int(cube.vertices.size());
            cube.vertices << corner[k];
        }
    }
    cube.colors = QList<QVector3D>(cube.vertices.size(), QVector3D(1, 1, 1));
    return cube;
}

QList<QVector3D> cornerPositions(const MeshGeometry &geometry)
{
    QList<QVector3D> positions;
    for (const int index : geometry.indices)
        positions << geometry.vertices[index];
    return positions;
}

} // namespace

class TestTexturedMesh : public QObject
{
    Q_OBJECT
private slots:
    void joinedCornersSmoothAnStlScan();
    void joiningKeepsWhatDiffers();
    void trianglesGroupedByMaterial();
    void nonFiniteTrianglesLeaveTheirRange();
    void texturesThatCannotBeRead();
};

void TestTexturedMesh::joinedCornersSmoothAnStlScan()
{
    const MeshGeometry separate = separateCube();
    MeshGeometry joined = separate;
    joinIdenticalCorners(joined);
    QCOMPARE(joined.vertices.size(), 8);
    QCOMPARE(joined.colors.size(), 8);
    QCOMPARE(cornerPositions(joined), cornerPositions(separate)); // the same triangles

    // Separate corners light every triangle flat, and no enhancement sees an edge; joined, the
    // corners' normals lean over the edges, and dark edges darkens them.
    Mesh flat, smooth;
    flat.setGeometry(MeshGeometry(separate));
    smooth.setGeometry(std::move(joined));
    QCOMPARE(flat.normals.first().length(), 1.0f);
    QVERIFY(std::abs(smooth.normals.first().length() - 1 / std::sqrt(3.0f)) < 0.2f);
    for (Mesh *mesh : {&flat, &smooth})
        mesh->enhance(1, 50, 0);
    QCOMPARE(flat.enhancementFactors, QList<float>(36, 1.0f));
    QVERIFY(std::all_of(smooth.enhancementFactors.cbegin(), smooth.enhancementFactors.cend(),
                        [](float factor) { return factor < 1; }));
}

void TestTexturedMesh::joiningKeepsWhatDiffers()
{
    // Corners at one position join, whatever the sign of a zero; a colour of its own, or other
    // texture coordinates, keep a corner apart.
    MeshGeometry geometry;
    geometry.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.0f, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    geometry.indices = {0, 1, 2, 3, 4, 5};
    geometry.colors = QList<QVector3D>(6, QVector3D(1, 1, 1));
    geometry.colors[5] = QVector3D(1, 0, 0);
    MeshGeometry coloured = geometry;
    joinIdenticalCorners(coloured);
    QCOMPARE(coloured.indices, (QList<int>{0, 1, 2, 0, 1, 3}));

    geometry.colors[5] = QVector3D(1, 1, 1);
    geometry.texCoords = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0.5f, 1}};
    joinIdenticalCorners(geometry);
    QCOMPARE(geometry.indices, (QList<int>{0, 1, 2, 0, 1, 3}));
    QCOMPARE(geometry.texCoords[3], QVector2D(0.5f, 1));
}

void TestTexturedMesh::trianglesGroupedByMaterial()
{
    // Triangles t0 .. t5 as a reader records them: materials 1, 0, 1, 2, 0 by turns.
    MeshGeometry geometry;
    for (int t = 0; t < 6; ++t)
        geometry.indices << 10 * t << 10 * t + 1 << 10 * t + 2;
    geometry.materials = QList<MeshMaterial>(3);
    geometry.materialRanges = {{0, 1, 1}, {1, 2, 0}, {3, 1, 1}, {4, 0, 2}, {4, 1, 2}, {5, 1, 0}};
    groupTrianglesByMaterial(geometry);
    QCOMPARE(geometry.materialRanges, (QList<MaterialRange>{{0, 2, 1}, {2, 3, 0}, {5, 1, 2}}));
    const QList<int> firstCorners = {0, 30, 10, 20, 50, 40};
    for (int t = 0; t < 6; ++t)
        QCOMPARE(geometry.indices[3 * t], firstCorners[t]);

    // Ranges that are grouped already stay as they are.
    const MeshGeometry grouped = geometry;
    groupTrianglesByMaterial(geometry);
    QCOMPARE(geometry.indices, grouped.indices);
    QCOMPARE(geometry.materialRanges, grouped.materialRanges);
}

void TestTexturedMesh::nonFiniteTrianglesLeaveTheirRange()
{
    MeshGeometry geometry;
    geometry.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {NAN, 0, 0}};
    geometry.indices = {0, 1, 2, 0, 1, 3, 0, 2, 1, 3, 2, 1};
    geometry.materials = QList<MeshMaterial>(2);
    geometry.materialRanges = {{0, 2, 0}, {2, 2, 1}};
    QCOMPARE(dropNonFiniteTriangles(geometry), 2);
    QCOMPARE(geometry.indices, (QList<int>{0, 1, 2, 0, 2, 1}));
    QCOMPARE(geometry.materialRanges, (QList<MaterialRange>{{0, 1, 0}, {1, 1, 1}}));
}

void TestTexturedMesh::texturesThatCannotBeRead()
{
    QTemporaryDir dir;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QVERIFY(image.save(good));
    MeshReadResult result;
    result.geometry.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    result.geometry.indices = {0, 1, 2};
    result.geometry.colors = QList<QVector3D>(3, QVector3D(1, 1, 1));
    result.geometry.texCoords = QList<QVector2D>(3);
    MeshMaterial readable, broken, inside;
    readable.name = QStringLiteral("readable");
    readable.textureFile = good;
    broken.name = QStringLiteral("broken");
    broken.textureFile = writeFixtureFile(dir.filePath(QStringLiteral("broken.jpg")), "JFIF?");
    inside.name = QStringLiteral("inside");
    inside.textureData = "\x89PNG but cut off";
    result.geometry.materials = {readable, broken, inside};
    result.geometry.materialRanges = {{0, 1, 0}};

    Mesh mesh;
    // The reason after the colon is the image reader's own.
    const QStringList warnings = mesh.setGeometryAndTextures(std::move(result.geometry));
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings[0].startsWith("The texture of material 'broken' cannot be read: "));
    QVERIFY(warnings[1].startsWith("The texture of material 'inside' cannot be read: "));
    QCOMPARE(mesh.materials.size(), 3);
    QCOMPARE(mesh.materials[0].texture.pixelColor(1, 1), QColor(10, 200, 30));
    QVERIFY(mesh.materials[1].texture.isNull());
    QVERIFY(mesh.materials[2].texture.isNull());
    QVERIFY(mesh.materials[2].textureData.isEmpty()); // decoded or not, the bytes are gone
}

QTEST_GUILESS_MAIN(TestTexturedMesh)
#include "tst_texturedmesh.moc"

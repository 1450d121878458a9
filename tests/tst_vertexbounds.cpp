// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "mesh/vertexbounds.h"

#include <QtTest>

#include <limits>

// The bounds stand in for the built mesh where nothing else of it is needed: they must agree with
// it to the last bit.
class TestVertexBounds : public QObject
{
    Q_OBJECT
private slots:
    void agreeWithTheBuiltMesh_data();
    void agreeWithTheBuiltMesh();
};

void TestVertexBounds::agreeWithTheBuiltMesh_data()
{
    QTest::addColumn<QList<QVector3D>>("vertices");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("none") << QList<QVector3D>();
    QTest::newRow("one") << QList<QVector3D>{{1, -2, 3}};
    QTest::newRow("no finite one") << QList<QVector3D>{{nan, 0, 0}, {0, -inf, 0}};
    QTest::newRow("non-finite ones left out")
        << QList<QVector3D>{{0, 0, 0}, {nan, 1, 1}, {4, 0, 0}, {0, 2, inf}, {0, 2, 0}};
    // The move to the centre rounds: the box moved there is narrower than the box.
    QTest::newRow("rounded by the move")
        << QList<QVector3D>{{900.4f, 0, 0}, {20.9f, 0, 0}, {15.7f, 0, 0}};
}

void TestVertexBounds::agreeWithTheBuiltMesh()
{
    QFETCH(QList<QVector3D>, vertices);
    Mesh mesh;
    mesh.vertices = vertices;
    mesh.computeCenter();
    const VertexBounds bounds = vertexBounds(vertices);
    QCOMPARE(bounds.centre, mesh.center);
    QCOMPARE(bounds.size(), mesh.extents(QMatrix4x4()));
    QCOMPARE(bounds.centredSize(), mesh.extents(centringMatrix(mesh)));
}

QTEST_APPLESS_MAIN(TestVertexBounds)
#include "tst_vertexbounds.moc"

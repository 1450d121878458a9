#pragma once

#include <QList>
#include <QVector3D>

// What a mesh file holds: the raw geometry a reader produces before the mesh derives anything.
struct MeshGeometry
{
    QList<QVector3D> vertices;
    QList<int> indices;      // three per triangle
    QList<QVector3D> colors; // one per vertex, red, green, blue in 0..1
};

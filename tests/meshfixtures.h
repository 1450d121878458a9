#pragma once

#include "mesh/mesh.h"

#include <QList>
#include <QVector3D>

// A mesh made from positions and triangles, white, with all derived data built.
inline void setMesh(Mesh &mesh, const QList<QVector3D> &vertices, const QList<int> &indices)
{
    mesh.setGeometry({vertices, indices, QList<QVector3D>(vertices.size(), QVector3D(1, 1, 1))});
}

// Two triangles (0, 1, 2) and (0, 2, 3) forming a flat unit square in the plane z = 0.
inline void setUnitSquare(Mesh &mesh)
{
    setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/mesh.h"

#include <QImage>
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

// A grid of `columns` x `rows` square cells of side `step` centred on `centre`, each point lifted
// by height(x, y) (x and y from the centre); two triangles per cell, counter-clockwise seen from
// +z; white.
template <typename Height>
MeshGeometry gridGeometry(int columns, int rows, float step, const QVector3D &centre, Height height)
{
    MeshGeometry grid;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const float x = (column - columns / 2.0f) * step;
            const float y = (row - rows / 2.0f) * step;
            grid.vertices << centre + QVector3D(x, y, height(x, y));
            grid.colors << QVector3D(1, 1, 1);
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int a = row * (columns + 1) + column, b = a + 1, c = a + columns + 1, d = c + 1;
            grid.indices << a << b << d << a << d << c;
        }
    }
    return grid;
}

inline float flat(float, float)
{
    return 0;
}

// A square of side `side` about the origin in the plane z = 0, facing +z, white, showing all of
// `texture` upright through one material, as a textured scan's file holds it.
inline MeshGeometry texturedTile(float side, const QImage &texture)
{
    const float h = side / 2;
    MeshGeometry tile{{{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}},
                      {0, 1, 2, 0, 2, 3},
                      QList<QVector3D>(4, QVector3D(1, 1, 1))};
    tile.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshMaterial material;
    material.name = QStringLiteral("skin");
    material.texture = texture;
    tile.materials = {material};
    tile.materialRanges = {{0, 2, 0}};
    return tile;
}

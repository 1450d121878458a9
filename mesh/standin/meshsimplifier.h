// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVector3D>

#include <atomic>
#include <optional>

// A simplified copy of a triangle mesh made of some of its vertices.
struct SimplifiedMesh
{
    QList<int> sourceVertices; // the vertex of the full mesh each vertex is, ascending
    QList<int> indices;        // three per triangle, into sourceVertices
};

// Simplifies the triangles to at most `targetTriangles` with the sloppy simplifier of
// meshoptimizer: vertices that fall into one cell of a grid become one, which keeps the outline
// and takes a few passes over the mesh. The library works in one call; `cancel` is looked at
// before and after it, and a cancelled call returns nullopt. Vertices no triangle uses are left
// out.
std::optional<SimplifiedMesh> simplifyMesh(const QList<QVector3D> &vertices,
                                           const QList<int> &indices, qsizetype targetTriangles,
                                           const std::atomic<bool> &cancel);

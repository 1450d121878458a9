// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVector3D>

// The box about the finite vertices and their mean, from one pass over them: what a mesh's size
// and centre are made of, without building the mesh.
struct VertexBounds
{
    QVector3D low, high; // 0 without finite vertices
    QVector3D centre;    // the mean, summed in double precision; 0 without finite vertices

    // Width, height and depth as x, y and z: the extents without a transformation.
    QVector3D size() const { return high - low; }
    // The extents once the centre is moved to the origin, to the last bit: rounding after the
    // move may widen or narrow the box by a unit in the last place.
    QVector3D centredSize() const { return (high - centre) - (low - centre); }
};

VertexBounds vertexBounds(const QList<QVector3D> &vertices);

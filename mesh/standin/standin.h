// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/mesh.h"
#include "mesh/standin/meshsimplifier.h"

// A simplified copy of a mesh that the view draws in its place while it moves. Its vertices are
// some of the full mesh's, with their normals, colours and enhancement factors.
struct StandIn
{
    // Gathers what the kept vertices have in `full`, whose geometry was simplified.
    StandIn(const Mesh &full, SimplifiedMesh &&simplified);

    // Takes the colours, enhancement factors and flat colour of the full mesh once more, after
    // they changed there.
    void recolour(const Mesh &full);

    // Vertices, indices, normals, colours, enhancement factors, flat colour, centre and bounding
    // radius; its geometry generation is the full mesh's.
    Mesh mesh;
    QList<int> sourceVertices; // the full mesh's vertex each vertex is
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

// Makes the corners at one position one vertex, as an STL file's separate triangles need it for
// smooth normals, neighbour lists and the enhancements: vertices with equal positions, colours
// and texture coordinates become the first of them, and the triangles refer to it. The triangles
// stay as they were, in number and order. Linear time. For geometry without seams (empty
// positionIds), which is what STL gives.
void joinIdenticalCorners(MeshGeometry &geometry);

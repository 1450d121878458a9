// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

// Orders the triangles so that each material's triangles are one range, in the order in which the
// materials first occur, and each keeping its order: a reader records a range wherever the
// material changes, which may come back to a material many times. The ranges must cover the
// triangles in index order. Linear time; the index list is rewritten only when a material occurs
// in more than one place.
void groupTrianglesByMaterial(MeshGeometry &geometry);

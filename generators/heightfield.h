#pragma once

#include "mesh/meshgeometry.h"

#include <QtGlobal>

// A coloured height field of about `triangles` triangles (at least two) with shared vertices, as
// a terrain or relief scan gives it: a grid of (w + 1) x (h + 1) vertices stored row by row, two
// triangles per cell facing +z, smooth hills with fine detail, about 200 x 150 mm. The vertex
// count must fit a 32-bit index, which holds up to about four billion triangles.
MeshGeometry makeHeightField(qint64 triangles);

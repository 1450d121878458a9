// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QtGlobal>

// A coloured height field of about `triangles` triangles (at least two) with shared vertices, as
// a terrain or relief scan gives it: a grid of (w + 1) x (h + 1) vertices stored row by row, two
// triangles per cell facing +z, smooth hills with fine detail, about 200 x 150 mm. The vertex
// count must fit a 32-bit index, which holds up to about four billion triangles.
MeshGeometry makeHeightField(qint64 triangles);

// The same height field as a photogrammetry program exports it: texture coordinates over the
// whole field and its colours in a texture image of `textureWidth` pixels across (in the first
// material, with the triangles all in it), white vertices.
MeshGeometry makeTexturedHeightField(qint64 triangles, int textureWidth = 2048);

// The height field's vertices alone with their colours and unit normals, as a laser scanner
// delivers a point cloud: about `points` points.
MeshGeometry makePointCloud(qint64 points);

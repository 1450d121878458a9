// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QtGlobal>

constexpr qint64 defaultTabletTriangles = 280000;

// The sample artefact: a small clay tablet, about 50 x 70 x 20 mm, centred on the origin with
// its front facing +z and its lines of text running along x. Invented wedge-shaped signs are
// incised in ruled lines on both faces; the surface is worn, pitted and flaked in places and
// coloured as weathered clay with traces of red ochre and dark grime in the incisions. A closed
// surface of about `triangles` triangles, counter-clockwise seen from outside.
MeshGeometry makeTablet(qint64 triangles = defaultTabletTriangles);

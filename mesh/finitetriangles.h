// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QtGlobal>

// Takes the triangles with a corner that is no finite point out of the index list (and out of
// their material ranges): they have no normal and no place. Returns how many there were.
qsizetype dropNonFiniteTriangles(MeshGeometry &geometry);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QList>
#include <QVector2D>

// Gives the geometry texture coordinates per vertex from texture coordinates per corner (three
// per triangle, as a PLY face's "texcoord" list holds them): a vertex takes those of its first
// corner, and every other pair of a vertex and coordinates becomes a vertex of its own at the
// same position (see MeshGeometry::positionIds), with the same colour.
void splitAtTexCoordSeams(MeshGeometry &geometry, const QList<QVector2D> &cornerTexCoords);

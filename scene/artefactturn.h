// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/camera.h"

#include <QMatrix4x4>
#include <QVector3D>

// The axis the panel's clockwise and anticlockwise buttons turn the artefact about: from the eye
// to the world origin. With the eye at the origin, where that vector vanishes, the line of sight.
QVector3D artefactTurnAxis(const CameraPose &camera);

// The artefact turned by `degrees` about `axis`, a direction in world coordinates, through its
// `center` (in mesh coordinates) as it is placed in the world: T(c') x R(degrees, axis) x T(-c')
// x `artefactMatrix`, with c' the placed centre. Formed on the left, so that the axis keeps its
// meaning whatever turns came before; a zero axis leaves the matrix as it is.
QMatrix4x4 turnedArtefact(const QMatrix4x4 &artefactMatrix, const QVector3D &center, float degrees,
                          const QVector3D &axis);

#pragma once

#include "scene/camera.h"

#include <QMatrix4x4>
#include <QVector3D>

// The axis the panel's clockwise and anticlockwise buttons turn the artefact about: from the eye
// to the world origin. With the eye at the origin, where that vector vanishes, the line of sight.
QVector3D artefactTurnAxis(const CameraPose &camera);

// `artefactMatrix` x T(center) x R(degrees, axis) x T(-center): the artefact turned about an axis
// through `center`, a point in mesh coordinates. Formed on the right, so the axis is taken in the
// artefact's own frame; a zero axis leaves the matrix as it is.
QMatrix4x4 turnedArtefact(const QMatrix4x4 &artefactMatrix, const QVector3D &center, float degrees,
                          const QVector3D &axis);

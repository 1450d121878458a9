// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/light.h"

#include <QMatrix4x4>
#include <QVector3D>

// A light grazing the surface as the camera sees it, as conservators light worn inscriptions: a
// low elevation above the plane across the line of sight, swept around that line.

// The direction toward a raking light in the camera's own frame (x to the right, y up, z toward
// the eye): `elevation` degrees above the plane across the line of sight, coming from `direction`
// degrees clockwise from the top of the view.
QVector3D rakingDirection(double elevation, double direction);

// The angles of a raking light for a camera turned by `cameraRotation`: in the world, or in the
// camera's frame for lights that follow it.
LightAngles rakingLightAngles(double elevation, double direction, const QMatrix4x4 &cameraRotation,
                              bool followsCamera);

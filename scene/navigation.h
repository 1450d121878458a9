// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMatrix4x4>
#include <QPoint>
#include <QVector3D>

// How the mouse moves the camera: dragging with the right button orbits, with Shift as well it
// pans, and the wheel zooms.

struct CameraAngles
{
    double azimuth;   // degrees, in [0, 360)
    double elevation; // degrees, in [-90, 90]
};

// The angles after an orbit by `drag` pixels: a quarter degree about the vertical axis per
// pixel to the right and an eighth of a degree about the horizontal one per pixel down, both
// turning the angles down.
CameraAngles orbited(const CameraAngles &angles, const QPoint &drag);

// The look-at centre after a pan by `drag` pixels in a view `viewHeight` pixels high that shows
// 2 x `halfHeight` at the centre's depth: the camera moves in its own plane, against the drag, so
// that what lies at the centre's depth follows the pointer pixel for pixel at any scale.
QVector3D panned(const QVector3D &center, const QMatrix4x4 &cameraRotation, const QPoint &drag,
                 double halfHeight, int viewHeight);

// What one wheel event multiplies the camera's distance by: 1.1 when the wheel turns toward the
// user (negative delta), 0.909090909 away from the user, whatever the size of the turn. An
// event that turns nothing vertically (a sideways scroll, the start or end of a touchpad
// gesture) leaves the distance alone: 1.
double wheelZoomFactor(int verticalDelta);

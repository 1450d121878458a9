// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QVector3D>

// Brings a finite angle in degrees into [0, 360). A non-finite angle has no place on the circle
// and comes back non-finite, so that callers can keep the angle they had.
double wrapAngle(double degrees);

// The camera's azimuth after turning it to `degrees`, or by `degrees` when relative, wrapped
// into [0, 360); the current azimuth when the result would not be a finite angle.
double turnedAzimuth(double current, double degrees, bool relative);

// The camera's elevation after turning it to `degrees`, or by `degrees` when relative, clamped
// to [-90, 90]; the current elevation when the result would not be a finite angle.
double turnedElevation(double current, double degrees, bool relative);

// Where an orbiting camera stands and how it sees the world.
struct CameraPose
{
    QMatrix4x4 rotation; // Ry(azimuth) x Rx(elevation)
    QVector3D position;
    QVector3D up;
    QMatrix4x4 view;
};

// The camera at `distance` from `center`, turned by the two angles (degrees); a positive
// elevation puts the eye below the centre.
CameraPose orbitCamera(double azimuth, double elevation, double distance, const QVector3D &center);

// Where the view's depth begins and ends, as distances from the eye along the line of sight.
struct DepthRange
{
    double nearPlane = 0.001;
    double farPlane = 100000;
};

// A ball that must be seen whole in depth: the artefact, a light's marker.
struct Sphere
{
    QVector3D centre;
    double radius = 0;
};

// The depth that holds the artefact and the `others` (the lights' markers) seen from `camera`.
// In perspective the planes lie a hundredth nearer and farther than they reach; the near plane
// stays in front of the eye, a hundred-thousandth of the far plane's distance where the eye stands
// inside the artefact; and others not wholly in front of the eye are left out: beside or behind
// it, a near plane to hold them would blur the depth of everything else. Orthographic views see
// behind the eye too, with margins of a hundredth of the depth.
DepthRange depthRange(const CameraPose &camera, const Sphere &artefact, const QList<Sphere> &others,
                      bool orthographic);

// The view's perspective: 60 degrees vertically; a height of 0 counts as 1.
QMatrix4x4 perspectiveProjection(int width, int height, const DepthRange &depth = {});

// Half the height that a view shows at the point the camera looks at, `distance` away: what the
// perspective's 60 degrees span there. The orthographic view shows the same, so that switching
// keeps the size of what the camera looks at, and the wheel zooms it by the distance.
double viewHalfHeight(double distance);

// A part of the plane the camera looks at, in its own coordinates: x to the right, y up, from the
// point the camera looks at.
struct ViewRegion
{
    double left;
    double right;
    double bottom;
    double top;
};

// The region of `halfHeight` about the centre of a view of `width` x `height` pixels, as wide as
// the view's aspect makes it; a height of 0 counts as 1.
ViewRegion centredRegion(int width, int height, double halfHeight);

// Parallel projection of `region` onto the whole view.
QMatrix4x4 orthographicProjection(const ViewRegion &region, const DepthRange &depth);

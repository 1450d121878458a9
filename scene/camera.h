#pragma once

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

// The view's perspective: 60 degrees vertically, fixed near and far planes; a height of 0 counts
// as 1.
QMatrix4x4 perspectiveProjection(int width, int height);

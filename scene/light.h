// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

// One of the view's four point lights, placed on a sphere around the world origin.
struct Light
{
    bool isOn = false;
    bool isVisible = true; // its marker is drawn in lit frames
    int intensity = 255;   // grey level 0..255 of its diffuse and specular colour
    float vRotation = 0;   // degrees about x; positive puts the light below the horizon
    float hRotation = 0;   // degrees about y; 0 on +z, 90 on +x
    float distanceToOrigin = 100;
    QMatrix4x4 transformation; // placement of the light and its marker, derived
    QVector3D position;        // world position, derived
};

// The four lights a view starts with: light 0 on, slightly below the camera's line of sight.
QList<Light> defaultLights();

// How far the lights stand from the origin, as a multiple of their distance fields: 1 for an
// artefact up to a radius of 50, beyond that in proportion, so that they stay outside a large
// scan as they stand outside the sample tablet. Their markers grow alike.
float lightDistanceScale(double artefactRadius);

// Derives `transformation` and `position` from the angles and the distance times `distanceScale`,
// within `frame`: the world about its origin, or for lights that follow the camera the camera's
// own frame (see followingFrame).
void placeLight(Light &light, float distanceScale = 1, const QMatrix4x4 &frame = QMatrix4x4());

// The frame of lights that keep their place toward the eye: turned as the camera is and moved to
// the point it looks at. With the camera at its start (angles 0, looking at the origin) it is the
// world, so that switching leaves the lights where they were.
QMatrix4x4 followingFrame(const QMatrix4x4 &cameraRotation, const QVector3D &center);

// The radius of a ball about a light's position that holds its marker.
float markerRadius(float distanceScale);

// Diffuse and specular colour of a light for the lighting program.
QVector4D lightColor(const Light &light);

// The angles that place a light toward `direction` from the origin of its frame.
struct LightAngles
{
    float hRotation; // in [0, 360)
    float vRotation; // in [-90, 90]
};
LightAngles lightAnglesToward(const QVector3D &direction);

// The unit direction from the origin of its frame toward the light, as its angles place it.
QVector3D lightDirection(const Light &light);

// The light's angles once its frame is turned from `from` to `to` (camera rotations, or the
// identity for the world), so that it stays where it stands.
LightAngles anglesInNewFrame(const Light &light, const QMatrix4x4 &from, const QMatrix4x4 &to);

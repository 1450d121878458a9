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

// Derives `transformation` and `position` from the angles and the distance.
void placeLight(Light &light);

// Diffuse and specular colour of a light for the lighting program.
QVector4D lightColor(const Light &light);

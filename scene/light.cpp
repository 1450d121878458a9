// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/light.h"

#include "mesh/unitvector.h"
#include "scene/camera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

QList<Light> defaultLights()
{
    struct Placement
    {
        bool isOn;
        float vRotation;
        float hRotation;
    };
    const Placement placements[] = {
        {true, 10, 0}, {false, 10, 180}, {false, -10, 270}, {false, -10, 90}};
    QList<Light> lights;
    for (const Placement &placement : placements) {
        Light light;
        light.isOn = placement.isOn;
        light.vRotation = placement.vRotation;
        light.hRotation = placement.hRotation;
        lights << light;
    }
    return lights;
}

namespace {

constexpr float markerSize = 5;

} // namespace

float lightDistanceScale(double artefactRadius)
{
    return float(std::max(1.0, artefactRadius / 50));
}

void placeLight(Light &light, float distanceScale, const QMatrix4x4 &frame)
{
    // The marker's apex points along +y; the last rotation turns it outward, away from the origin.
    light.transformation = frame;
    light.transformation.rotate(light.hRotation, 0, 1, 0);
    light.transformation.rotate(light.vRotation, 1, 0, 0);
    light.transformation.translate(0, 0, light.distanceToOrigin * distanceScale);
    light.transformation.scale(markerSize * distanceScale);
    light.transformation.rotate(90, 1, 0, 0);
    light.position = light.transformation.map(QVector3D(0, 0, 0));
}

QMatrix4x4 followingFrame(const QMatrix4x4 &cameraRotation, const QVector3D &center)
{
    QMatrix4x4 frame;
    frame.translate(center);
    return frame * cameraRotation;
}

float markerRadius(float distanceScale)
{
    // The apex lies one marker size from the light, the base corners closer.
    return markerSize * distanceScale;
}

QVector4D lightColor(const Light &light)
{
    const float grey = light.isOn ? float(light.intensity) / 255 : 0;
    return QVector4D(grey, grey, grey, 1);
}

LightAngles lightAnglesToward(const QVector3D &direction)
{
    // placeLight puts a light at Ry(h) Rx(v) (0, 0, d) = d (cos v sin h, -sin v, cos v cos h).
    const QVector3D unit = unitVector(direction);
    const double v = -qRadiansToDegrees(std::asin(std::clamp(double(unit.y()), -1.0, 1.0)));
    const double h = qRadiansToDegrees(std::atan2(double(unit.x()), double(unit.z())));
    return {float(wrapAngle(h)), float(v)};
}

QVector3D lightDirection(const Light &light)
{
    QMatrix4x4 turn;
    turn.rotate(light.hRotation, 0, 1, 0);
    turn.rotate(light.vRotation, 1, 0, 0);
    return turn.mapVector(QVector3D(0, 0, 1));
}

LightAngles anglesInNewFrame(const Light &light, const QMatrix4x4 &from, const QMatrix4x4 &to)
{
    // Rotations: the transpose is the inverse.
    return lightAnglesToward(to.transposed().mapVector(from.mapVector(lightDirection(light))));
}

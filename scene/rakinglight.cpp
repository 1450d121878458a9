// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/rakinglight.h"

#include <QtMath>

#include <cmath>

QVector3D rakingDirection(double elevation, double direction)
{
    const double e = qDegreesToRadians(elevation);
    const double d = qDegreesToRadians(direction);
    return QVector3D(float(std::cos(e) * std::sin(d)), float(std::cos(e) * std::cos(d)),
                     float(std::sin(e)));
}

LightAngles rakingLightAngles(double elevation, double direction, const QMatrix4x4 &cameraRotation,
                              bool followsCamera)
{
    const QVector3D seen = rakingDirection(elevation, direction);
    return lightAnglesToward(followsCamera ? seen : cameraRotation.mapVector(seen));
}

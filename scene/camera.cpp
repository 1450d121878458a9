// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/camera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

double wrapAngle(double degrees)
{
    // The remainder first: adding or subtracting 360 alone never finishes for huge angles. It is
    // exact, so the loops below give what they would have given on the whole angle.
    double angle = std::fmod(degrees, 360.0);
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    return angle + 0.0; // -0 (from -720, say) reads as 0
}

double turnedAzimuth(double current, double degrees, bool relative)
{
    const double angle = relative ? current + degrees : degrees;
    return std::isfinite(angle) ? wrapAngle(angle) : current;
}

double turnedElevation(double current, double degrees, bool relative)
{
    const double angle = relative ? current + degrees : degrees;
    return std::isfinite(angle) ? std::clamp(angle, -90.0, 90.0) : current;
}

CameraPose orbitCamera(double azimuth, double elevation, double distance, const QVector3D &center)
{
    CameraPose pose;
    pose.rotation.rotate(float(azimuth), 0, 1, 0);
    pose.rotation.rotate(float(elevation), 1, 0, 0);
    pose.position = pose.rotation.map(QVector3D(0, 0, float(distance))) + center;
    pose.up = pose.rotation.mapVector(QVector3D(0, 1, 0));
    pose.view.lookAt(pose.position, center, pose.up);
    return pose;
}

DepthRange depthRange(const CameraPose &camera, const Sphere &artefact, const QList<Sphere> &others,
                      bool orthographic)
{
    const QVector3D lineOfSight = camera.rotation.mapVector(QVector3D(0, 0, -1));
    double nearest = std::numeric_limits<double>::infinity();
    double farthest = -nearest;
    const auto hold = [&](const Sphere &sphere, bool always) {
        const double depth = QVector3D::dotProduct(sphere.centre - camera.position, lineOfSight);
        if (!std::isfinite(depth) || !std::isfinite(sphere.radius) ||
            (!always && !orthographic && depth - sphere.radius <= 0))
            return;
        nearest = std::min(nearest, depth - sphere.radius);
        farthest = std::max(farthest, depth + sphere.radius);
    };
    hold(artefact, true);
    for (const Sphere &sphere : others)
        hold(sphere, false);
    if (nearest > farthest) // nothing to see
        nearest = farthest = 1;
    if (orthographic) {
        const double margin =
            0.01 * std::max({farthest - nearest, std::abs(nearest), std::abs(farthest), 1e-30});
        return {nearest - margin, farthest + margin};
    }
    // Depth is resolved finely near the near plane: a tiny artefact close to the eye stays sharp
    // however far the markers stand. Where the eye stands inside the artefact, a near plane much
    // closer than a hundred-thousandth of the far one would blur the depth of all else.
    const double farPlane = std::max(1.01 * farthest, 1e-30);
    const double nearPlane =
        nearest > 0 ? std::max(0.99 * nearest, farPlane * 1e-7) : farPlane * 1e-5;
    return {nearPlane, farPlane};
}

QMatrix4x4 perspectiveProjection(int width, int height, const DepthRange &depth)
{
    QMatrix4x4 projection;
    projection.perspective(60, float(double(width) / std::max(height, 1)), float(depth.nearPlane),
                           float(depth.farPlane));
    return projection;
}

double viewHalfHeight(double distance)
{
    return distance * std::tan(qDegreesToRadians(30.0));
}

ViewRegion centredRegion(int width, int height, double halfHeight)
{
    const double halfWidth = halfHeight * width / std::max(height, 1);
    return {-halfWidth, halfWidth, -halfHeight, halfHeight};
}

QMatrix4x4 orthographicProjection(const ViewRegion &region, const DepthRange &depth)
{
    QMatrix4x4 projection;
    projection.ortho(float(region.left), float(region.right), float(region.bottom),
                     float(region.top), float(depth.nearPlane), float(depth.farPlane));
    return projection;
}

#include "scene/camera.h"

#include <algorithm>
#include <cmath>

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

QMatrix4x4 perspectiveProjection(int width, int height)
{
    QMatrix4x4 projection;
    projection.perspective(60, float(double(width) / std::max(height, 1)), 0.001f, 100000);
    return projection;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/navigation.h"

#include "scene/camera.h"

#include <algorithm>

CameraAngles orbited(const CameraAngles &angles, const QPoint &drag)
{
    return {turnedAzimuth(angles.azimuth, -0.25 * drag.x(), true),
            turnedElevation(angles.elevation, -0.125 * drag.y(), true)};
}

QVector3D panned(const QVector3D &center, const QMatrix4x4 &cameraRotation, const QPoint &drag,
                 double halfHeight, int viewHeight)
{
    const double perPixel = 2 * halfHeight / std::max(viewHeight, 1);
    const QVector3D right = cameraRotation.mapVector(QVector3D(1, 0, 0));
    const QVector3D up = cameraRotation.mapVector(QVector3D(0, 1, 0));
    // Window y runs down, the camera's up up.
    return center - right * float(drag.x() * perPixel) + up * float(drag.y() * perPixel);
}

double wheelZoomFactor(int verticalDelta)
{
    if (verticalDelta == 0)
        return 1;
    return verticalDelta < 0 ? 1.1 : 0.909090909;
}

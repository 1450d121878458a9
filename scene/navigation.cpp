#include "scene/navigation.h"

#include "scene/camera.h"

CameraAngles orbited(const CameraAngles &angles, const QPoint &drag)
{
    return {turnedAzimuth(angles.azimuth, -0.25 * drag.x(), true),
            turnedElevation(angles.elevation, -0.125 * drag.y(), true)};
}

QVector3D panned(const QVector3D &center, const QVector3D &eye, const QPoint &drag)
{
    const QVector3D v = center - eye;
    // cross((0, 1, 0), v): sideways, level with the ground.
    const QVector3D sideways(v.z(), 0, -v.x());
    return center + sideways * float(drag.x()) / 800 + QVector3D(0, float(drag.y()) / 7, 0);
}

double wheelZoomFactor(int verticalDelta)
{
    if (verticalDelta == 0)
        return 1;
    return verticalDelta < 0 ? 1.1 : 0.909090909;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/artefactturn.h"

#include "mesh/unitvector.h"

QVector3D artefactTurnAxis(const CameraPose &camera)
{
    if (preciseLength(camera.position) > 0)
        return -camera.position;
    return camera.rotation.mapVector(QVector3D(0, 0, -1));
}

QMatrix4x4 turnedArtefact(const QMatrix4x4 &artefactMatrix, const QVector3D &center, float degrees,
                          const QVector3D &axis)
{
    // Qt normalises the axis only above a fuzzy length and would shrink the artefact about a
    // shorter one; a unit axis it takes as it is.
    const QVector3D unitAxis = unitVector(axis);
    if (unitAxis.isNull())
        return artefactMatrix;
    const QVector3D placedCenter = artefactMatrix.map(center);
    QMatrix4x4 turn;
    turn.translate(placedCenter);
    turn.rotate(degrees, unitAxis);
    turn.translate(-placedCenter);
    return turn * artefactMatrix;
}

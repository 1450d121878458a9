// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fittoview.h"

#include "mesh/mesh.h"
#include "scene/viewfit.h"
#include "view/glwidget.h"

#include <cmath>

void fitToView(GLWidget &view, const Mesh &mesh)
{
    view.camCenter = QVector3D();
    // The bounding sphere is known since the load: no vertex need be looked at.
    const double distance =
        fittingDistance(enclosingRadius(mesh.center, mesh.boundingRadius, view.artefactMatrix),
                        view.size(), view.orthographic);
    if (distance > 0 && std::isfinite(distance))
        view.camDistanceToOrigin = distance;
}

bool fitWhereLost(GLWidget &view, const Mesh &mesh)
{
    if (!cameraLosesArtefact(enclosingRadius(mesh.center, mesh.boundingRadius, view.artefactMatrix),
                             view.camDistanceToOrigin, view.size(), view.orthographic))
        return false;
    fitToView(view, mesh);
    return true;
}

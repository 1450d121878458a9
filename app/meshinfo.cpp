// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/meshinfo.h"

#include "mesh/mesh.h"

MeshInfo meshInfo(const Mesh &mesh, const QMatrix4x4 &artefactMatrix)
{
    const QVector3D extents = mesh.extents(artefactMatrix);
    return {mesh.triangleCount(), extents.y(), extents.x(), extents.z()};
}

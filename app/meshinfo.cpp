// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/meshinfo.h"

#include "mesh/mesh.h"

namespace {

// Whether m only moves points, which leaves their extents as they are.
bool onlyMoves(const QMatrix4x4 &m)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (m(row, column) != (row == column ? 1.0f : 0.0f))
                return false;
        }
    }
    return m(3, 3) == 1.0f;
}

} // namespace

MeshInfo meshInfo(const Mesh &mesh, const QMatrix4x4 &artefactMatrix)
{
    // A scan as it opened, centred, needs no pass over its vertices.
    const QVector3D extents =
        onlyMoves(artefactMatrix) ? mesh.boxSize : mesh.extents(artefactMatrix);
    return {mesh.triangleCount(), extents.y(), extents.x(), extents.z()};
}

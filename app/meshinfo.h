// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMatrix4x4>
#include <QString>

class Mesh;

// What the information panel and `orvanex --info` show of a mesh.
struct MeshInfo
{
    qsizetype triangles = 0;
    float height = 0; // extents along y, x and z of the transformed vertices, in scan units
    float width = 0;
    float depth = 0;
};

MeshInfo meshInfo(const Mesh &mesh, const QMatrix4x4 &artefactMatrix);

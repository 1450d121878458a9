// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfdocument.h"

#include <QList>
#include <QString>

#include <array>

// A 4 x 4 matrix in double precision, column by column, as glTF stores them.
using GltfMatrix = std::array<double, 16>;

GltfMatrix gltfMultiply(const GltfMatrix &a, const GltfMatrix &b);

// One mesh placed by the transforms of its node and the node's ancestors.
struct GltfInstance
{
    int mesh = 0;
    GltfMatrix matrix{};
};

// The meshes of the default scene (the first scene when none is named as default; every node
// that is nobody's child when there are no scenes) with their transforms. The nodes must form
// trees: a node reached twice (a cycle, or two parents) is an error, so no file makes this run
// forever. Empty on success, else what is wrong.
QString gltfSceneInstances(const GltfDocument &document, QList<GltfInstance> &instances);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfbuffers.h"
#include "mesh/gltf/gltfdocument.h"

#include <QMap>
#include <QString>

#include <vector>

// A primitive decoded from its Draco-compressed bytes (KHR_draco_mesh_compression).
struct GltfDracoPrimitive
{
    qint64 vertexCount = 0;
    std::vector<quint32> indices; // three per triangle
    // Per attribute name, `components` floats per vertex; integers as Draco normalizes them.
    QMap<QString, std::vector<float>> attributes;
};

// Decodes the compressed primitive, with the named attributes at the given numbers of
// components. Empty on success, else why not; `primitiveName` starts the messages.
QString decodeGltfDraco(const GltfDraco &draco, const GltfBytes &bytes,
                        const QMap<QString, int> &componentsByAttribute,
                        const QString &primitiveName, GltfDracoPrimitive &out);

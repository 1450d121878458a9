// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

class ReadProgress;

// Reads a glTF 2.0 file, as JSON (".gltf", with its buffers and images in files beside it or in
// data URIs) or binary (".glb"): the triangles and points of the default scene with the
// transforms of their nodes, with their vertex colours, base colour textures
// and colours. Draco-compressed primitives are decoded. `progress`, when given, follows and may
// cancel the read.
MeshReadResult readGltf(const QString &fileName, ReadProgress *progress = nullptr);

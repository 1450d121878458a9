// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

class ReadProgress;

// Reads a Wavefront OBJ file with its material libraries (MTL): positions with optional vertex
// colours, texture coordinates, faces (split into fans), the materials' colours and textures. A
// file of vertices without faces is a point cloud. `progress`, when given, follows and may cancel
// the read.
MeshReadResult readObj(const QString &fileName, ReadProgress *progress = nullptr);

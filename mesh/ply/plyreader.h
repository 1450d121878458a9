// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

class ReadProgress;

// Reads a PLY file (ASCII, binary little- or big-endian): vertex positions and colours, faces
// (split into fans) and triangle strips. `progress`, when given, follows and may cancel the read.
MeshReadResult readPly(const QString &fileName, ReadProgress *progress = nullptr);

#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

// Reads a PLY file (ASCII, binary little- or big-endian): vertex positions and colours, faces
// (split into fans) and triangle strips.
MeshReadResult readPly(const QString &fileName);

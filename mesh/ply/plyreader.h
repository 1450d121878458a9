#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

class Mesh;
class ReadProgress;

// Reads a PLY file (ASCII, binary little- or big-endian): vertex positions and colours, faces
// (split into fans) and triangle strips. `progress`, when given, follows and may cancel the read.
MeshReadResult readPly(const QString &fileName, ReadProgress *progress = nullptr);

// Reads a PLY file into the global mesh; 0 on success, 1 on failure (the mesh then is unchanged).
// Messages go to standard error.
int loadPly(const QString &fileName);
int loadPly(Mesh &mesh, const QString &fileName);

#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

// Reads a binary or ASCII STL file. Every corner becomes a vertex of its own, coloured white.
MeshReadResult readStl(const QString &fileName);

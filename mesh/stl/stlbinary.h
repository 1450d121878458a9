// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/filestream.h"
#include "mesh/meshreadresult.h"

// Size of the header and of the triangle count that precede the records of a binary STL.
constexpr qint64 binaryStlPreamble = 84;
// Bytes of one triangle: normal, three corners, attribute word.
constexpr qint64 binaryStlRecord = 50;

// Reads the corners of a binary STL, three per triangle in file order, into
// result.geometry.vertices. The file is at its start and holds at least the preamble.
void readBinaryStlCorners(FileStream &file, MeshReadResult &result);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <QList>
#include <QString>

class ReadProgress;

// Reads a Wavefront OBJ file with its material libraries (MTL): positions with optional vertex
// colours, texture coordinates, faces (split into fans), the materials' colours and textures. A
// file of vertices without faces is a point cloud. `progress`, when given, follows and may cancel
// the read. A large file is read in parts, one per core.
MeshReadResult readObj(const QString &fileName, ReadProgress *progress = nullptr);
// The same, read in parts on threads of their own where the file can seek: each after the first
// starts with the first line at or after one of `offsets` (increasing) that continues no statement.
MeshReadResult readObjInParts(const QString &fileName, const QList<qint64> &offsets,
                              ReadProgress *progress = nullptr);

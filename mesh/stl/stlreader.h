// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <QString>

class ReadProgress;

// Reads a binary or ASCII STL file. Every corner becomes a vertex of its own, coloured white.
// `progress`, when given, follows and may cancel the read.
MeshReadResult readStl(const QString &fileName, ReadProgress *progress = nullptr);

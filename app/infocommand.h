// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"

#include <QStringList>

#include <optional>

class QTextStream;

// Reads each file as the Open command does and prints its triangle and vertex counts (a point
// cloud's point count) and its height, width and depth in its unit (`unit` where given, else the
// one its settings file states, else the one its size suggests) to `out`; errors and warnings go
// to standard error. Returns 0 when every file was read, else 1; a failed file does not stop the
// others.
int printMeshInfo(const QStringList &files, QTextStream &out,
                  std::optional<LengthUnit> unit = std::nullopt);

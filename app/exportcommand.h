// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// orvanex --export-measurements FILE MESH: writes the stored sets of the settings file beside
// MESH to FILE as File > Export measurements writes them, without a window. Returns 0 on
// success; otherwise 1, with the reason on standard error.
int exportMeasurementsOf(const QString &meshFile, const QString &measurementsFile);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"

#include <cstddef>
#include <cstdint>

class ReadProgress;

using MeshReader = MeshReadResult (*)(const QString &fileName, ReadProgress *progress);

// Runs what loading a mesh file runs, on bytes from the fuzzer: `read` on them as a file and as a
// pipe, which must agree, then for a successful read the mesh's derived data and every
// enhancement. Aborts on a disagreement, so that the fuzzer keeps the input.
int fuzzLoad(const std::uint8_t *data, std::size_t size, MeshReader read);

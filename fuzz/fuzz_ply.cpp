// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: PLY files, loaded as the program loads them.
#include "fuzz/fuzzload.h"
#include "mesh/ply/plyreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzLoad(data, size, readPly);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: STL files, binary or text, loaded as the program loads them.
#include "fuzz/fuzzload.h"
#include "mesh/stl/stlreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzLoad(data, size, readStl);
}

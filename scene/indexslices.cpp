// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/indexslices.h"

#include <algorithm>

IndexSlice indexSliceAt(qsizetype first, qsizetype indexCount, int sliceTriangles)
{
    const qsizetype whole = indexCount - indexCount % 3;
    const qsizetype count = std::clamp<qsizetype>(whole - first, 0, 3 * qsizetype(sliceTriangles));
    return {first, int(count)};
}

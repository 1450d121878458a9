// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/renderer.h"

bool isSoftwareRenderer(const QByteArray &rendererName)
{
    for (const char *name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (rendererName.contains(name))
            return true;
    }
    return false;
}

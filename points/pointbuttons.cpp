// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/pointbuttons.h"

PointButtons pointButtons(qsizetype picked, qsizetype sets)
{
    PointButtons enabled;
    enabled.note = picked == 1;
    enabled.distance = picked > 1;
    enabled.angle = picked == 3;
    enabled.area = picked > 2;
    enabled.removeLast = picked > 0;
    enabled.reset = picked > 0;
    enabled.rearrange = sets > 2;
    return enabled;
}

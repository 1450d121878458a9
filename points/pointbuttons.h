// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Which point commands fit the present point sets. Edit and Delete are not among them: they
// follow the selected label.
struct PointButtons
{
    bool note = false;       // one point: an annotation
    bool distance = false;   // a polyline of two or more
    bool angle = false;      // exactly three
    bool area = false;       // a polygon of three or more
    bool removeLast = false; // anything picked
    bool reset = false;      // anything picked
    bool rearrange = false;  // two stored sets to sort
};

// For `picked` points in the current set and `sets` point sets in all, the current one included.
PointButtons pointButtons(qsizetype picked, qsizetype sets);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"

#include <QString>

#include <optional>

// The bar an orthographic view draws to show its scale: a round length, 1, 2 or 5 times a power
// of ten millimetres (or units where the scan's unit is unknown).
struct ScaleBar
{
    double pixels = 0; // its length on screen
    QString label;     // "5 mm", "2 cm", "1 m", "50 units"
};

// The longest such bar no longer than `maxPixels` in a view that shows `pixelsPerUnit` pixels per
// scan unit, labelled in millimetres below a centimetre, centimetres below a metre, metres beyond;
// none where the numbers give no bar.
std::optional<ScaleBar> scaleBar(double pixelsPerUnit, LengthUnit unit, double maxPixels);

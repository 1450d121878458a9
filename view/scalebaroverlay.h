// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"

#include <QSize>

class QPainter;

// Paints the scale bar of an orthographic picture of `imageSize` pixels that shows
// `pixelsPerUnit` pixels per scan unit, in its lower right corner: a bar of a round length (see
// scaleBar), at most a quarter of the picture wide, white with a dark outline, its length written
// above it the same way, so that it reads on dark and light backgrounds alike. Margins, thickness
// and text grow by `overlayScale`; the bar's length is true to the picture's pixels.
void paintScaleBar(QPainter &painter, double pixelsPerUnit, LengthUnit unit, const QSize &imageSize,
                   double overlayScale);

// The height of the band at the bottom of a picture that the bar and its text take, margins
// included, in pixels.
int scaleBarBand(double overlayScale);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/glwidget.h"

#include <QString>

#include <optional>

// Images of the view saved at a size or a scale, by the window's "Save image..." and by the
// command line alike.

// The largest image side drawn; an image of that many pixels square takes 1.6 GB.
constexpr int maximumImageSide = 20000;

// An image at a stated scale: so many pixels per scan unit in the plane the camera looks at,
// and the resolution written into it, at which printing it gives that scale.
struct ImageAtScale
{
    double pixelsPerUnit = 1;
    double dotsPerInch = 300;
};

// The overlay scale of an image printed at `dotsPerInch`: its labels and scale bar as large on
// paper as on a screen of 96 dots per inch.
double overlayScaleFor(double dotsPerInch);

// Draws `request` off screen and saves it as `fileName`, in the format its suffix names, with
// `dotsPerInch` written into the file where given (PNG, JPEG and BMP keep it). Empty on success,
// else why it failed.
QString exportImage(GLWidget &view, const GLWidget::ImageRequest &request,
                    std::optional<double> dotsPerInch, const QString &fileName);

// The text that says an image would be too large, or nothing when it is not.
std::optional<QString> imageTooLarge(const QSize &size);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QVector3D>

// The colours a new annotation is offered.

// A colour that stands out on an artefact of colour `artefact`: a strong hue away from the
// artefact's own, dark on a light artefact and light on a dark one, chosen for the highest
// contrast of luminance.
QColor contrastingColor(const QColor &artefact);

// The typical colour of a scan's vertex colours (red, green, blue in 0..1): the mean of a few
// thousand of them spread evenly over the list; `fallback` for none.
QColor typicalColor(const QList<QVector3D> &colors, const QColor &fallback);

// The contrast ratio of two colours, from 1 (none) to 21 (black on white), as the accessibility
// guidelines for the web define it.
double contrastRatio(const QColor &a, const QColor &b);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/camera.h"

#include <QList>
#include <QMatrix4x4>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <optional>

// Images at a stated scale, as drawings of finds state it: "1:5" shows the artefact at a fifth of
// its size when the image is printed at its resolution.

// The scale a text states, as the image's size over the true size: "1:5" 0.2, "2:1" 2; blanks
// around the numbers allowed. None for anything else, or a number that is not above 0.
std::optional<double> parseScale(const QString &text);

// Pixels per scan unit of an image printed at `dotsPerInch` that shows the artefact at `scale`.
double pixelsPerUnitAt(double scale, double dotsPerInch, double millimetresPerUnit);

// The part of the camera's plane an image of `size` pixels shows at `pixelsPerUnit`, centred on
// `centre` (in the plane's coordinates: x to the right, y up from the point the camera looks at).
ViewRegion regionAtScale(const QSize &size, double pixelsPerUnit, const QPointF &centre = {});

// The smallest part of the camera's plane that holds the artefact as `camera` sees it in
// parallel projection: the bounds of its finite vertices placed by `artefactMatrix`.
ViewRegion artefactOutline(const QList<QVector3D> &vertices, const QMatrix4x4 &artefactMatrix,
                           const CameraPose &camera);

// An image of the artefact at a stated scale, sized to its outline with a margin of
// `marginShare` of its larger side all round and `bottomBand` pixels more below (for a scale
// bar), and the part of the plane it shows: exactly `pixelsPerUnit` pixels per unit.
struct ScaledImage
{
    QSize size;
    ViewRegion region;
};
ScaledImage imageAroundOutline(const ViewRegion &outline, double pixelsPerUnit, double marginShare,
                               int bottomBand);

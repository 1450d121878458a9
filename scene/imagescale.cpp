// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/imagescale.h"

#include "mesh/finitepoint.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<double> parseScale(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*:\\s*([0-9]*\\.?[0-9]+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double image = match.captured(1).toDouble();
    const double truth = match.captured(2).toDouble();
    const double scale = image / truth;
    if (!(image > 0) || !(truth > 0) || !std::isfinite(scale))
        return std::nullopt;
    return scale;
}

double pixelsPerUnitAt(double scale, double dotsPerInch, double millimetresPerUnit)
{
    return dotsPerInch / 25.4 * scale * millimetresPerUnit;
}

ViewRegion regionAtScale(const QSize &size, double pixelsPerUnit, const QPointF &centre)
{
    const double halfWidth = size.width() / pixelsPerUnit / 2;
    const double halfHeight = size.height() / pixelsPerUnit / 2;
    return {centre.x() - halfWidth, centre.x() + halfWidth, centre.y() - halfHeight,
            centre.y() + halfHeight};
}

ViewRegion artefactOutline(const QList<QVector3D> &vertices, const QMatrix4x4 &artefactMatrix,
                           const CameraPose &camera)
{
    const QMatrix4x4 toCamera = camera.view * artefactMatrix;
    constexpr double none = std::numeric_limits<double>::infinity();
    ViewRegion outline{none, -none, none, -none};
    for (const QVector3D &v : vertices) {
        if (!isFinitePoint(v))
            continue;
        const QVector3D seen = toCamera.map(v);
        outline.left = std::min(outline.left, double(seen.x()));
        outline.right = std::max(outline.right, double(seen.x()));
        outline.bottom = std::min(outline.bottom, double(seen.y()));
        outline.top = std::max(outline.top, double(seen.y()));
    }
    if (outline.left > outline.right)
        return {0, 0, 0, 0};
    return outline;
}

ScaledImage imageAroundOutline(const ViewRegion &outline, double pixelsPerUnit, double marginShare,
                               int bottomBand)
{
    const double margin =
        marginShare * std::max(outline.right - outline.left, outline.top - outline.bottom);
    const double width = (outline.right - outline.left + 2 * margin) * pixelsPerUnit;
    const double height = (outline.top - outline.bottom + 2 * margin) * pixelsPerUnit;
    const QSize size(std::max(1, int(std::ceil(width))),
                     std::max(1, int(std::ceil(height)) + bottomBand));
    // Centred on the outline, the band below it.
    const QPointF centre((outline.left + outline.right) / 2,
                         (outline.bottom + outline.top) / 2 - bottomBand / pixelsPerUnit / 2);
    return {size, regionAtScale(size, pixelsPerUnit, centre)};
}

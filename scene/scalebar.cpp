// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/scalebar.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The largest of 1, 2 and 5 times a power of ten that is at most `limit`.
double roundLength(double limit)
{
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        // A hair of slack: 0.5 / 0.1 may come out a hair below 5.
        if (step * decade <= limit * (1 + 1e-12))
            return step * decade;
    }
    return decade;
}

QString label(double length, LengthUnit unit)
{
    const auto text = [](double value, const char *name) {
        return QString::number(value, 'g', 6) + QLatin1Char(' ') +
               QCoreApplication::translate("ScaleBar", name);
    };
    if (!millimetresPerUnit(unit))
        return text(length, "units");
    if (length < 10)
        return text(length, "mm");
    if (length < 1000)
        return text(length / 10, "cm");
    return text(length / 1000, "m");
}

} // namespace

std::optional<ScaleBar> scaleBar(double pixelsPerUnit, LengthUnit unit, double maxPixels)
{
    // Lengths in what the label shows: millimetres, or units.
    const double pixelsPerShown = pixelsPerUnit / millimetresPerUnit(unit).value_or(1);
    const double limit = maxPixels / pixelsPerShown;
    if (!(limit > 0) || !std::isfinite(limit))
        return std::nullopt;
    const double length = roundLength(limit);
    return ScaleBar{length * pixelsPerShown, label(length, unit)};
}

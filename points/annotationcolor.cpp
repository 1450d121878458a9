// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/annotationcolor.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor contrastingColor(const QColor &artefact)
{
    // Blue is left out: it is the colour of the points being picked.
    constexpr int hues[] = {0, 30, 60, 120, 180, 270, 300};
    constexpr double lightnesses[] = {0.3, 0.5, 0.7};
    // A grey artefact has no hue to keep away from.
    const bool coloured = artefact.hslSaturationF() > 0.25 && artefact.hslHue() >= 0;
    QColor best;
    double bestContrast = 0;
    for (const int hue : hues) {
        if (coloured && hueDistance(hue, artefact.hslHue()) < 90)
            continue;
        for (const double lightness : lightnesses) {
            const QColor candidate = QColor::fromHslF(float(hue / 360.0), 1, float(lightness));
            const double contrast = contrastRatio(candidate, artefact);
            if (contrast > bestContrast) {
                best = candidate;
                bestContrast = contrast;
            }
        }
    }
    return best.toRgb();
}

QColor typicalColor(const QList<QVector3D> &colors, const QColor &fallback)
{
    if (colors.isEmpty())
        return fallback;
    constexpr qsizetype samples = 4096;
    const qsizetype step = std::max<qsizetype>(1, colors.size() / samples);
    QVector3D sum;
    qsizetype count = 0;
    for (qsizetype i = 0; i < colors.size(); i += step, ++count)
        sum += colors[i];
    const QVector3D mean = sum / float(count);
    return QColor::fromRgbF(std::clamp(mean.x(), 0.0f, 1.0f), std::clamp(mean.y(), 0.0f, 1.0f),
                            std::clamp(mean.z(), 0.0f, 1.0f));
}

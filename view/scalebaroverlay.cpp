// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/scalebaroverlay.h"

#include "scene/scalebar.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// In pixels at an overlay scale of 1.
constexpr double margin = 16;
constexpr double thickness = 6;
constexpr double gap = 4;
constexpr double textHeight = 14;
constexpr double outline = 1.5;

} // namespace

void paintScaleBar(QPainter &painter, double pixelsPerUnit, LengthUnit unit, const QSize &imageSize,
                   double overlayScale)
{
    const double s = overlayScale;
    const std::optional<ScaleBar> bar =
        scaleBar(pixelsPerUnit, unit, imageSize.width() / 4.0 - margin * s);
    if (!bar)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen dark(QColor(0, 0, 0, 220), outline * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QRectF barRect(imageSize.width() - margin * s - bar->pixels,
                         imageSize.height() - (margin + thickness) * s, bar->pixels, thickness * s);
    painter.setPen(dark);
    painter.setBrush(Qt::white);
    painter.drawRect(barRect);

    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(textHeight * s))));
    QPainterPath text;
    text.addText(0, 0, font, bar->label);
    const QRectF bounds = text.boundingRect();
    text.translate(barRect.center().x() - bounds.center().x(),
                   barRect.top() - gap * s - bounds.bottom());
    painter.strokePath(
        text, QPen(dark.color(), 2 * outline * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, Qt::white);
    painter.restore();
}

int scaleBarBand(double overlayScale)
{
    return int(
        std::ceil((margin + thickness + gap + 1.5 * textHeight + margin / 2) * overlayScale));
}

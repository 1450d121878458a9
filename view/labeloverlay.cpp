// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/labeloverlay.h"

#include "points/pointsetlist.h"
#include "scene/labelgeometry.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QColor leaderColor(const PointCloud &set)
{
    const QColor color = set.color.isValid() ? set.color : QColor(Qt::red);
    return QColor(color.red(), color.green(), color.blue(), 130);
}

} // namespace

int labelBoxHeight(const QFontMetrics &metrics, const QString &text)
{
    const int wrapped =
        metrics.boundingRect(QRect(0, 0, labelTextWidth, INT_MAX / 2), textFlags, text).height();
    const int lines = std::clamp(wrapped, metrics.height(),
                                 metrics.height() + (maxLabelLines - 1) * metrics.lineSpacing());
    return lines + 2 * labelMargin;
}

LabelLayout labelLayoutFor(QPainter &painter, const QList<PointCloud> &sets, int selected,
                           const QMatrix4x4 &mvp, const QSize &size)
{
    painter.setFont(QFont());
    const QFontMetrics metrics = painter.fontMetrics();
    QList<std::optional<QPoint>> anchors;
    anchors.reserve(std::max<qsizetype>(sets.size() - 1, 0));
    for (qsizetype i = 0; i + 1 < sets.size(); ++i) {
        const std::optional<QVector3D> anchor = anchorPoint(sets[i]);
        anchors << (anchor ? screenPoint(mvp, *anchor, size) : std::nullopt);
    }
    return layOutLabels(
        anchors, selected,
        [&](int set) { return labelBoxHeight(metrics, shownLabelText(sets[set].text)); },
        metrics.height() + 2 * labelMargin, size);
}

void paintLabels(QPainter &painter, const QList<PointCloud> &sets, const LabelLayout &layout,
                 int selectedAnnotation, const QList<bool> &farSide)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont());
    painter.setBrush(QColor(0, 0, 0, 80));
    const QPen textPen(Qt::white, 1);

    for (const PlacedLabel &label : layout.labels) {
        const PointCloud &set = sets[label.set];
        const bool dimmed = farSide.value(label.set);
        painter.setOpacity(dimmed ? 0.45 : 1);
        painter.setPen(label.set == selectedAnnotation ? textPen : QPen());
        painter.drawRect(label.box);
        painter.setPen(textPen);
        painter.setClipRect(label.text);
        painter.drawText(label.text, textFlags, shownLabelText(set.text));
        painter.setClipping(false);
        painter.setOpacity(1);
        if (label.anchor) {
            QPen leader(leaderColor(set), 2);
            if (dimmed)
                leader.setDashPattern({3, 3}); // in line widths: dashes and gaps of 6 pixels
            painter.setPen(leader);
            painter.drawLine(label.leaderStart, *label.anchor);
        }
    }

    if (layout.notShown > 0 && !layout.note.isNull()) {
        painter.setPen(QPen());
        painter.drawRect(layout.note);
        painter.setPen(textPen);
        painter.drawText(layout.note.adjusted(labelMargin, 0, -labelMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QCoreApplication::translate("LabelOverlay", "%n more in the list", nullptr,
                                                     layout.notShown));
    }
}

#include "view/labeloverlay.h"

#include "scene/labelgeometry.h"

#include <QFont>
#include <QPainter>
#include <QTextOption>

void paintLabels(QPainter &painter, const QList<PointCloud> &sets, int selectedAnnotation,
                 const QMatrix4x4 &mvp, const QSize &size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont());
    painter.setBrush(QColor(0, 0, 0, 80));
    const QPen textPen(Qt::white, 1);
    const QPen leaderPen(QColor(255, 0, 0, 130), 2);

    for (int i = 0; i < int(sets.size()) - 1; ++i) {
        const PointCloud &set = sets[i];
        // The column goes on below the view: those labels, and their leader lines, are not drawn.
        // A hundred thousand lines from below took a software renderer seconds and gigabytes.
        if (labelBoxRect(i).top() >= size.height())
            break;
        painter.setPen(i == selectedAnnotation ? textPen : QPen());
        painter.drawRect(labelBoxRect(i));
        painter.setPen(textPen);
        painter.drawText(QRectF(labelTextRect(i)), shownLabelText(set.text), QTextOption());

        const std::optional<QVector3D> anchor = anchorPoint(set);
        const std::optional<QPoint> end = anchor ? screenPoint(mvp, *anchor, size) : std::nullopt;
        if (end) {
            painter.setPen(leaderPen);
            painter.drawLine(leaderLineStart(i), *end);
        }
    }
}

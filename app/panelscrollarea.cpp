// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panelscrollarea.h"

#include <QEvent>
#include <QScrollBar>

PanelScrollArea::PanelScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    verticalScrollBar()->installEventFilter(this);
}

QSize PanelScrollArea::sizeHint() const
{
    // As narrow as the panel can be: the view beside it takes all the room it gets.
    const QSize panel = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
    const int bar =
        verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->sizeHint().width() : 0;
    return QSize(panel.width() + bar, panel.height());
}

QSize PanelScrollArea::minimumSizeHint() const
{
    return QSize(sizeHint().width(), 0);
}

bool PanelScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The bar comes and goes with the height alone, so making room for it changes nothing else.
    if (watched == verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

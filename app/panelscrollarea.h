// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

// Holds the control panel: it scrolls vertically where the window is shorter than the panel, and
// is as wide as the panel plus, while it shows, the scroll bar, so that the panel is never
// squeezed. On a screen tall enough it shows the panel as it is, without frame or bar.
class PanelScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PanelScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Keeps a window's title on the name of the file shown and marks unsaved work as Qt does
// (windowModified): "tablet.ply* — Orvanex". Everything Save writes shows in the view, so whether
// there is unsaved work is asked again shortly after the view has painted, at most five times a
// second however many frames it paints.
class WindowTitle : public QObject
{
    Q_OBJECT

public:
    WindowTitle(QWidget &window, QWidget &view, std::function<bool()> hasUnsavedWork);

    // An empty name while no file is shown.
    void setFileName(const QString &fileName);
    // Asks at once whether there is unsaved work, as after Open and Save.
    void refresh();

protected:
    bool event(QEvent *event) override; // a change of language reaches the window's children
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window;
    QString shownFile;
    const std::function<bool()> hasUnsavedWork;
    QTimer pendingRefresh;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowtitle.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

WindowTitle::WindowTitle(QWidget &titled, QWidget &view, std::function<bool()> unsavedWork)
    : QObject(&titled)
    , window(titled)
    , hasUnsavedWork(std::move(unsavedWork))
{
    // Asking means writing the settings as Save would: with a thousand annotations that takes
    // about 14 ms, so while the view paints frame after frame it is asked five times a second.
    pendingRefresh.setSingleShot(true);
    pendingRefresh.setInterval(200);
    connect(&pendingRefresh, &QTimer::timeout, this, &WindowTitle::refresh);
    view.installEventFilter(this);
}

void WindowTitle::setFileName(const QString &fileName)
{
    shownFile = fileName;
    // "[*]" is where Qt shows the "*" of unsaved work.
    window.setWindowTitle(fileName.isEmpty()
                              ? tr("Orvanex[*]")
                              : tr("%1[*] — Orvanex").arg(QFileInfo(fileName).fileName()));
    refresh();
}

void WindowTitle::refresh()
{
    pendingRefresh.stop();
    window.setWindowModified(hasUnsavedWork());
}

bool WindowTitle::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setFileName(shownFile);
    return QObject::event(event);
}

bool WindowTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !pendingRefresh.isActive())
        pendingRefresh.start();
    return QObject::eventFilter(watched, event);
}

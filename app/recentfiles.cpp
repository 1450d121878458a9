// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recentfiles.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr QLatin1String recentFilesKey("recentFiles");

} // namespace

RecentFilesMenu::RecentFilesMenu(QMenu &fileMenu, QAction *before)
    : QMenu(&fileMenu)
{
    setObjectName(QStringLiteral("menuRecentFiles"));
    setToolTipsVisible(true);
    fileMenu.insertMenu(before, this);
    connect(&fileMenu, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
    retranslate();
}

void RecentFilesMenu::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void RecentFilesMenu::retranslate()
{
    setTitle(tr("Open Recent"));
    rebuild();
}

QStringList RecentFilesMenu::files()
{
    return QSettings().value(recentFilesKey).toStringList();
}

void RecentFilesMenu::add(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList list = files();
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, maximum));
}

void RecentFilesMenu::remove(const QString &fileName)
{
    QStringList list = files();
    list.removeAll(fileName);
    store(list);
}

void RecentFilesMenu::store(const QStringList &list)
{
    QSettings().setValue(recentFilesKey, list);
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // Not clear(): the entry being triggered may be the one that changed the list.
    for (QAction *old : actions()) {
        removeAction(old);
        old->deleteLater();
    }
    const QStringList list = files();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &path = list[i];
        // "&1" to "&9" and "1&0" pick an entry from the keyboard; a "&" of the name stays one.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = addAction(number + QLatin1Char(' ') + name);
        entry->setToolTip(QDir::toNativeSeparators(path));
        connect(entry, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    if (!list.isEmpty()) {
        addSeparator();
        QAction *clearList = addAction(tr("Clear List"));
        clearList->setObjectName(QStringLiteral("actionClearRecentFiles"));
        connect(clearList, &QAction::triggered, this, [this] { store({}); });
    }
    menuAction()->setEnabled(!list.isEmpty());
}

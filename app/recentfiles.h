// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QStringList>

// File > Open Recent: the last ten scans opened, newest first. The list lives in the user's
// settings (QSettings), so that later runs and other windows share it; the menu reads it again
// each time the File menu opens. Choosing an entry emits chosen(); the window opens the file, or
// removes it when it is gone.
class RecentFilesMenu : public QMenu
{
    Q_OBJECT

public:
    static constexpr int maximum = 10;

    // Placed in `fileMenu` before `before`.
    RecentFilesMenu(QMenu &fileMenu, QAction *before);

    static QStringList files();
    // Puts the file first (as an absolute path), dropping the oldest beyond the maximum.
    void add(const QString &fileName);
    void remove(const QString &fileName);

signals:
    void chosen(const QString &fileName);

protected:
    void changeEvent(QEvent *event) override;

private:
    void store(const QStringList &files);
    void retranslate();
    void rebuild();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open Recent through the window: the last ten scans, newest first, kept for the next run;
// an entry whose file is gone is removed with a message.
#include "filewindow.h"

#include <QSettings>

class TestRecentFiles : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void init() { QSettings().clear(); }
    void newestFirstKeptForTheNextRun();
    void choosingAnEntry();
    void clearList();
};

namespace {

QMenu *recentMenu(const MainWindow &window)
{
    return child<QMenu>(window, "menuRecentFiles");
}

// The entries as the menu shows them, "&1 name" and so on.
QStringList entries(const MainWindow &window)
{
    QStringList texts;
    for (const QAction *action : recentMenu(window)->actions()) {
        if (action->isSeparator())
            break;
        texts << action->text();
    }
    return texts;
}

QAction *entry(const MainWindow &window, int index)
{
    return recentMenu(window)->actions().at(index);
}

} // namespace

void TestRecentFiles::newestFirstKeptForTheNextRun()
{
    QStringList expected;
    {
        FileWindow w;
        QVERIFY(!recentMenu(w.window)->menuAction()->isEnabled());
        for (int i = 1; i <= 11; ++i)
            w.open(w.writeMesh(QStringLiteral("scan%1.ply").arg(i)));
        const QString ampersand = w.writeMesh(QStringLiteral("R&D.ply"));
        w.open(ampersand);
        // Opened again, an entry moves to the top rather than showing twice.
        w.open(w.writeMesh(QStringLiteral("scan5.ply")));
        expected = QStringList{"&1 scan5.ply", "&2 R&&D.ply",  "&3 scan11.ply", "&4 scan10.ply",
                               "&5 scan9.ply", "&6 scan8.ply", "&7 scan7.ply",  "&8 scan6.ply",
                               "&9 scan4.ply", "1&0 scan3.ply"};
        QCOMPARE(entries(w.window), expected);
        QVERIFY(recentMenu(w.window)->menuAction()->isEnabled());
        QCOMPARE(entry(w.window, 1)->toolTip(), QDir::toNativeSeparators(ampersand));
    }
    FileWindow next;
    QCOMPARE(entries(next.window), expected);
}

void TestRecentFiles::choosingAnEntry()
{
    FileWindow w;
    const QString first = w.writeMesh(QStringLiteral("first.ply"));
    const QString gone = w.writeMesh(QStringLiteral("gone.ply"));
    const QString last = w.writeMesh(QStringLiteral("last.ply"));
    for (const QString &fileName : {first, gone, last})
        w.open(fileName);
    QVERIFY(QFile::remove(gone));
    w.dialogs.asked.clear();

    entry(w.window, 1)->trigger();
    QCOMPARE(w.dialogs.asked.size(), 1);
    const AskedDialog &message = w.dialogs.asked.first();
    QCOMPARE(message.kind, QStringLiteral("information"));
    QCOMPARE(message.title, QStringLiteral("Open Recent"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(gone)), qPrintable(message.text));
    QCOMPARE(entries(w.window), (QStringList{"&1 last.ply", "&2 first.ply"}));
    QCOMPARE(w.window.basePath, basePathOf(last));

    // An entry opens as Open does, after the question about unsaved work.
    w.child<QPushButton>("pushButton_up")->click();
    w.dialogs.asked.clear();
    w.dialogs.answers = {int(QMessageBox::Cancel)};
    w.read([&] { entry(w.window, 1)->trigger(); });
    QCOMPARE(w.dialogs.asked.size(), 1);
    QCOMPARE(w.dialogs.asked.first().title, QStringLiteral("Save changes?"));
    QCOMPARE(w.window.basePath, basePathOf(last));
    w.dialogs.answers = {int(QMessageBox::Discard)};
    w.read([&] { entry(w.window, 1)->trigger(); });
    QCOMPARE(w.window.basePath, basePathOf(first));
    QCOMPARE(entries(w.window), (QStringList{"&1 first.ply", "&2 last.ply"}));
}

void TestRecentFiles::clearList()
{
    FileWindow w;
    w.open(w.writeMesh(QStringLiteral("scan.ply")));
    QCOMPARE(entries(w.window).size(), 1);
    child<QAction>(w.window, "actionClearRecentFiles")->trigger();
    QCOMPARE(entries(w.window), QStringList());
    QVERIFY(!recentMenu(w.window)->menuAction()->isEnabled());
    FileWindow next;
    QCOMPARE(entries(next.window), QStringList());
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"

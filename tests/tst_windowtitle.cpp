// SPDX-License-Identifier: GPL-3.0-or-later
// The title bar names the file shown and marks unsaved work with "*", following what the user
// does in the window.
#include "filewindow.h"

#include <QSettings>
#include <QStatusBar>
#include <QWindow>

class TestWindowTitle : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void init() { QSettings().clear(); }
    void titleFollowsFileAndChanges();
};

namespace {

// As the title bar shows it.
QString shownTitle(const MainWindow &window)
{
    return window.windowHandle()->title();
}

} // namespace

void TestWindowTitle::titleFollowsFileAndChanges()
{
    FileWindow w;
    QCOMPARE(shownTitle(w.window), QStringLiteral("Orvanex"));

    w.open(w.writeMesh(QStringLiteral("tablet.ply")));
    QCOMPARE(shownTitle(w.window), QStringLiteral("tablet.ply — Orvanex"));
    const QString modified = QStringLiteral("tablet.ply* — Orvanex");

    auto *vertexColors = w.child<QCheckBox>("checkBox_vertexColors");
    vertexColors->click();
    QTRY_COMPARE(shownTitle(w.window), modified);
    // Back as it was opened: nothing left to save.
    vertexColors->click();
    QTRY_COMPARE(shownTitle(w.window), QStringLiteral("tablet.ply — Orvanex"));

    w.child<QPushButton>("pushButton_left")->click();
    QTRY_COMPARE(shownTitle(w.window), modified);
    w.child<QAction>("actionSave")->trigger();
    QCOMPARE(shownTitle(w.window), QStringLiteral("tablet.ply — Orvanex"));
    QCOMPARE(w.window.statusBar()->currentMessage(),
             QStringLiteral("Saved settings to tablet.xml"));

    w.child<QPushButton>("pushButton_up")->click();
    QTRY_COMPARE(shownTitle(w.window), modified);
    w.dialogs.answers << int(QMessageBox::Discard);
    w.open(w.writeMesh(QStringLiteral("vase.stl"), tetrahedron(), MeshFileFormat::StlBinary));
    QCOMPARE(shownTitle(w.window), QStringLiteral("vase.stl — Orvanex"));
}

QTEST_MAIN(TestWindowTitle)
#include "tst_windowtitle.moc"

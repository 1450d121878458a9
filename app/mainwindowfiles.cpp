// The File menu: Open, Open Recent, Save, and the question about unsaved work before a mesh or the
// program is closed; the title that names the file; files dropped on the window.

#include "app/loadprogressdialog.h"
#include "app/mainwindow.h"
#include "app/readoptions.h"
#include "app/recentfiles.h"
#include "app/settingsbinding.h"
#include "app/windowmemory.h"
#include "app/windowtitle.h"
#include "files/meshfile.h"
#include "files/meshloader.h"
#include "files/settingscodec.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QCloseEvent>
#include <QDir>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr QLatin1String openFolderKey("openFolder");
constexpr int writtenMessageTime = 10000; // milliseconds

// The one local mesh file among the dropped URLs; an empty name when there is none or more.
QString droppedMeshFile(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QFileInfo file(urls.first().toLocalFile());
    if (!file.isFile() || !meshFileSuffixes().contains(file.suffix().toLower()))
        return QString();
    return file.filePath();
}

} // namespace

void MainWindow::setUpFileHandling()
{
    ui->actionOpen->setShortcuts(QKeySequence::Open);
    ui->actionSave->setShortcuts(QKeySequence::Save);
    ui->actionClose->setShortcuts(QKeySequence::Quit);
    // The key of "Save As" on most desktops; Qt's standard key SaveAs has none on some.
    ui->actionScreenshot->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    recentFiles = new RecentFilesMenu(*ui->menuDatei, ui->actionSave);
    connect(recentFiles, &RecentFilesMenu::chosen, this, &MainWindow::openRecentFile);
    title = new WindowTitle(*this, *glWidget, [this] { return hasUnsavedWork(); });
    setAcceptDrops(true);
    connect(glWidget, &GLWidget::texturesScaledDown, this, [this](const QStringList &warnings) {
        addStatusNote(warnings.join(QLatin1String("; ")));
    });
}

void MainWindow::setUpReadOptions()
{
    auto *join = new QAction(tr("Join STL corners"), this);
    join->setObjectName(QStringLiteral("actionJoinStlCorners"));
    join->setCheckable(true);
    join->setToolTip(tr("When an STL file opens, make its triangles share the corners at one "
                        "position, so that it is shaded smoothly and the Visual Enhancements see "
                        "its edges"));
    join->setChecked(rememberedReadOptions().joinStlCorners);
    meshLoader->setOptions(rememberedReadOptions());
    connect(join, &QAction::toggled, this, [this](bool checked) {
        MeshReadOptions options;
        options.joinStlCorners = checked;
        rememberReadOptions(options);
        meshLoader->setOptions(options);
    });
    ui->menuEinstellungen->addAction(join);
}

void MainWindow::on_actionOpen_triggered()
{
    if (meshLoader->isLoading() || !mayDiscardWork())
        return;
    QSettings settings;
    // Patterns apart by spaces only: Qt's dialogs would take "*.ply;" for a pattern and hide
    // every PLY file.
    const QString fileName = dialogs->getOpenFileName(
        this, tr("Open file"), settings.value(openFolderKey, QStringLiteral(".")).toString(),
        QStringLiteral("*.") + meshFileSuffixes().join(QLatin1String(" *.")));
    if (fileName.isEmpty())
        return;
    settings.setValue(openFolderKey, QFileInfo(fileName).path());
    readMesh(fileName);
}

void MainWindow::openMeshFile(const QString &fileName)
{
    if (meshLoader->isLoading() || !mayDiscardWork())
        return;
    readMesh(fileName);
}

void MainWindow::openRecentFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        recentFiles->remove(fileName);
        dialogs->information(this, tr("Open Recent"),
                             tr("%1 is no longer there. It has been removed from the recent files.")
                                 .arg(QDir::toNativeSeparators(fileName)),
                             QMessageBox::Ok);
        return;
    }
    openMeshFile(fileName);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedMeshFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = droppedMeshFile(*event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // The question about unsaved work waits until the drag is over, so that the file manager the
    // file came from is not held up by it.
    QTimer::singleShot(0, this, [this, fileName] { openMeshFile(fileName); });
}

void MainWindow::readMesh(const QString &fileName)
{
    meshLoader->start(fileName);
    auto *progress = new LoadProgressDialog(*meshLoader, fileName, this);
    // Made after the dialog's own, so that the dialog is gone first; cancelled with it.
    connect(meshLoader.get(), &MeshLoader::finished, progress, [this] { meshRead(); });
}

void MainWindow::meshRead()
{
    LoadedMesh loaded = meshLoader->takeResult();
    if (!loaded.ok()) {
        showError(tr("Unable to read %1:").arg(QDir::toNativeSeparators(loaded.fileName)) +
                  QLatin1Char('\n') + loaded.error);
        return;
    }
    // The mesh is usable, so no box: what the reader left out stays in sight until the next Open,
    // with what the view adds while it shows the mesh.
    if (loaded.warnings.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(tr("%1: %2").arg(QFileInfo(loaded.fileName).fileName(),
                                                  loaded.warnings.join(QLatin1String("; "))));
    mesh.takeGeometry(loaded.mesh);
    showOpenedMesh(loaded.fileName, false);
    recentFiles->add(loaded.fileName);
}

void MainWindow::showOpenedMesh(const QString &fileName, bool atStartUp)
{
    initialise();
    glWidget->initialise();
    basePath = basePathOf(fileName);
    const SettingsFileRead read = readSettingsFile(settingsFileName(basePath));
    xmlSettingsRead = read.status != SettingsFileRead::Status::Absent;
    const auto report = [this, atStartUp](const QString &text) {
        // The window is not shown yet while it starts: the box waits for it.
        if (atStartUp)
            QTimer::singleShot(0, this, [this, text] { showError(text); });
        else
            showError(text);
    };
    switch (read.status) {
    case SettingsFileRead::Status::Absent:
        break;
    case SettingsFileRead::Status::CannotOpen:
        report(tr("Unable to open XML-file!"));
        break;
    case SettingsFileRead::Status::Malformed:
        report(tr("Unable to read XML-file!"));
        break;
    case SettingsFileRead::Status::Read:
        applySettings(read.settings);
        break;
    }
    // The settings hold no placement of the artefact, so every mesh starts centred, turning about
    // its own centre.
    glWidget->artefactMatrix = centringMatrix(mesh);
    updateInfoGroup();
    if (mesh.isPointCloud())
        addStatusNote(tr("A point cloud: the Visual Enhancements need a surface."));
    glWidget->fillBuffers();
    glWidget->updateGL();
    savedSettings = settingsNow();
    title->setFileName(fileName);
}

void MainWindow::on_actionSave_triggered()
{
    saveSettings();
}

bool MainWindow::saveSettings()
{
    if (xmlSettingsRead &&
        dialogs->question(this, tr("Overwrite settings?"),
                          tr("While opening the current file additional informations stored in "
                             "XML concerning rotation and light settings have been read. Do you "
                             "want to overwrite them now with the current values?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    const QByteArray text = settingsNow();
    const QString fileName = settingsFileName(basePath);
    if (!writeSettingsFile(fileName, text).isEmpty()) {
        showError(tr("Unable to save file!"));
        return false;
    }
    savedSettings = text;
    title->refresh();
    reportWritten(tr("Saved settings to %1").arg(QFileInfo(fileName).fileName()));
    return true;
}

bool MainWindow::hasUnsavedWork() const
{
    return settingsNow() != savedSettings;
}

bool MainWindow::mayDiscardWork()
{
    if (!hasUnsavedWork())
        return true;
    switch (dialogs->question(this, tr("Save changes?"),
                              tr("The settings or the point sets of this mesh have changed since "
                                 "they were last opened or saved. Do you want to save them?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return saveSettings();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::applySettings(const Settings &settings)
{
    ::applySettings(*glWidget, mesh, settings);
    // The panel shows what the view now does.
    ui->checkBox_lightingSwitch->setChecked(glWidget->lighting);
    ui->checkBox_vertexColors->setChecked(glWidget->vertexColors);
    ui->checkBox_annotations->setChecked(glWidget->paintAnnotations);
    updateLightComboBox();
    showPointSets();
}

QByteArray MainWindow::settingsNow() const
{
    return settingsToXml(currentSettings(*glWidget, mesh));
}

void MainWindow::showError(const QString &text)
{
    dialogs->information(this, tr("Error"), text, QMessageBox::Ok);
}

void MainWindow::reportWritten(const QString &message)
{
    statusBar()->showMessage(message, writtenMessageTime);
}

void MainWindow::addStatusNote(const QString &note)
{
    const QString shown = statusBar()->currentMessage();
    statusBar()->showMessage(shown.isEmpty() ? note : shown + QLatin1String("; ") + note);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardWork()) {
        event->ignore();
        return;
    }
    meshLoader->cancel();
    rememberMainWindow(*this);
    event->accept();
}

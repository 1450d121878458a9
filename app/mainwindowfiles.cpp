// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu: Open, Open Recent, Save, and the question about unsaved work before a mesh or the
// program is closed; the title that names the file; files dropped on the window.

#include "app/fittoview.h"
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

#include <algorithm>
#include <functional>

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

QString nativeName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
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
    auto *join = new QAction(this);
    join->setObjectName(QStringLiteral("actionJoinStlCorners"));
    join->setCheckable(true);
    retranslation.add([join] {
        join->setText(tr("Join STL corners"));
        join->setToolTip(tr("When an STL file opens, make its triangles share the corners at one "
                            "position, so that it is shaded smoothly and the Visual Enhancements "
                            "see its edges"));
    });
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
                                 .arg(nativeName(fileName)),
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
    // The last mesh, if it is still to show whole, gives way to this one.
    endLoadProgress();
    meshLoader->start(fileName);
    loadProgress = new LoadProgressDialog(*meshLoader, fileName, this);
    // Cancelled with the dialog.
    connect(meshLoader.get(), &MeshLoader::finished, loadProgress, [this] { meshRead(); });
}

void MainWindow::endLoadProgress()
{
    if (loadProgress)
        loadProgress->finish();
}

void MainWindow::meshRead()
{
    LoadedMesh loaded = meshLoader->takeResult();
    if (!loaded.ok()) {
        showError(tr("Unable to read %1:").arg(nativeName(loaded.fileName)) + QLatin1Char('\n') +
                  loaded.error);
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
    // Not before the new mesh shows whole: until its first frame the old one would look like the
    // new one, and a large mesh is built up over several turns.
    if (glWidget->isVisible() && glWidget->fullMeshToShow())
        connect(glWidget, &GLWidget::fullMeshShown, loadProgress, &LoadProgressDialog::finish);
    else
        endLoadProgress();
}

void MainWindow::showOpenedMesh(const QString &fileName, bool atStartUp)
{
    // The panels' resets repaint the view, which holds the last mesh's buffers until the upload
    // below: on a large mesh a whole frame of no use.
    glWidget->setUpdatesEnabled(false);
    // The settings hold no placement of the artefact, so every mesh starts centred, turning about
    // its own centre.
    glWidget->artefactMatrix = centringMatrix(mesh);
    initialise();
    glWidget->initialise();
    glWidget->setUpdatesEnabled(true);
    showEnhancementControls();
    // A textured scan is seen in its texture, unless its settings (read below) say otherwise.
    ui->checkBox_vertexColors->setChecked(mesh.hasTextures());
    basePath = basePathOf(fileName);
    meshFileName = QFileInfo(fileName).fileName();
    meshPath = fileName;
    const QString settingsFile = settingsFileName(basePath);
    const SettingsFileRead read = readSettingsFile(settingsFile);
    xmlSettingsRead = read.status != SettingsFileRead::Status::Absent;
    knownSettingsFile = read.fingerprint;
    settingsOwner.clear();
    // The window is not shown yet while it starts: boxes wait for it.
    const auto whenShown = [this, atStartUp](const std::function<void()> &show) {
        if (atStartUp)
            QTimer::singleShot(0, this, show);
        else
            show();
    };
    const auto report = [this, &settingsFile, &read](const QString &text) {
        return [this, text = text + QLatin1Char('\n') +
                             tr("%1: %2").arg(nativeName(settingsFile), read.problem)] {
            showError(text);
        };
    };
    switch (read.status) {
    case SettingsFileRead::Status::Absent:
        break;
    case SettingsFileRead::Status::CannotOpen:
        whenShown(report(tr("Unable to open XML-file!")));
        break;
    case SettingsFileRead::Status::Malformed:
        whenShown(report(tr("Unable to read XML-file!")));
        break;
    case SettingsFileRead::Status::Read:
        if (read.settings.meshFile.isEmpty() || read.settings.meshFile == meshFileName) {
            applySettings(read.settings);
            break;
        }
        // Settings of another mesh that shares the settings file name, as scan.v1.ply and
        // scan.v2.ply do: applied only when the user agrees.
        settingsOwner = read.settings.meshFile;
        whenShown([this, settingsFile, settings = read.settings, atStartUp] {
            if (!mayApplyOtherMeshSettings(settingsFile, settings.meshFile))
                return;
            applySettings(settings);
            if (atStartUp) {
                // The rest of the start-up is done already.
                updateInfoGroup();
                glWidget->updateGL();
                savedSettings = settingsNow();
            }
        });
        break;
    }
    // Settings of another mesh state nothing about this one until the user takes them.
    const bool applied = read.status == SettingsFileRead::Status::Read && settingsOwner.isEmpty();
    addStatusNote(takeOpenedUnit(fileName, applied ? read.settings.lengthUnit : std::nullopt));
    // Without a camera from the settings, one that shows a speck or stands inside the artefact
    // gives way to a framed view.
    if (read.status != SettingsFileRead::Status::Read)
        fitWhereLost(*glWidget, mesh);
    updateInfoGroup();
    if (mesh.isPointCloud())
        addStatusNote(tr("A point cloud: the Visual Enhancements need a surface."));
    glWidget->fillBuffers();
    // Drawn in a turn of its own: the first of a large mesh takes as long as the event loop
    // may be held.
    glWidget->update();
    savedSettings = settingsNow();
    title->setFileName(fileName);
    showMeasurementListByDefault();
    // The window's remembered state, restored once it shows, has its own idea of the list.
    if (atStartUp)
        QTimer::singleShot(0, this, [this] { showMeasurementListByDefault(); });
}

bool MainWindow::mayApplyOtherMeshSettings(const QString &settingsFile, const QString &owner)
{
    endLoadProgress();
    return dialogs->question(this, tr("Settings of another mesh?"),
                             tr("The settings file %1 was saved for the mesh %2, not for %3. Do "
                                "you want to apply its settings and annotations to %3?")
                                 .arg(nativeName(settingsFile), owner, meshFileName),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::on_actionSave_triggered()
{
    saveSettings();
}

bool MainWindow::mayReplaceSettings(const QString &settingsFile)
{
    const QByteArray onDisk = settingsFileFingerprint(settingsFile);
    QString text;
    if (!onDisk.isEmpty() && onDisk != knownSettingsFile)
        text = tr("The settings file %1 was not read in this session, or it has changed since. "
                  "Overwriting it replaces the settings and annotations it holds. Do you want to "
                  "overwrite it now with the current values?")
                   .arg(nativeName(settingsFile));
    else if (!onDisk.isEmpty() && !settingsOwner.isEmpty())
        text = tr("The settings file %1 holds the settings and annotations of the mesh %2. Do you "
                  "want to overwrite them now with those of %3?")
                   .arg(nativeName(settingsFile), settingsOwner, meshFileName);
    else if (xmlSettingsRead)
        text = tr("While opening the current file additional informations stored in XML "
                  "concerning rotation and light settings have been read. Do you want to "
                  "overwrite them now with the current values?");
    return text.isEmpty() ||
           dialogs->question(this, tr("Overwrite settings?"), text,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MainWindow::saveSettings()
{
    const QString settingsFile = settingsFileName(basePath);
    if (!mayReplaceSettings(settingsFile))
        return false;
    const QByteArray text = settingsNow();
    const QString problem = writeSettingsFile(settingsFile, text);
    if (!problem.isEmpty()) {
        showError(tr("Unable to save file!") + QLatin1Char('\n') +
                  tr("%1: %2").arg(nativeName(settingsFile), problem));
        return false;
    }
    savedSettings = text;
    knownSettingsFile = settingsFingerprint(text);
    settingsOwner.clear();
    title->refresh();
    reportWritten(tr("Saved settings to %1").arg(QFileInfo(settingsFile).fileName()));
    return true;
}

bool MainWindow::hasUnsavedWork() const
{
    return settingsNow() != savedSettings;
}

bool MainWindow::mayDiscardWork()
{
    const bool changed = hasUnsavedWork();
    const qsizetype picked = mesh.pointClouds.isEmpty() ? 0 : mesh.pointClouds.last().points.size();
    if (!changed && picked == 0)
        return true;
    QString text;
    if (changed)
        text = tr("The settings or the point sets of this mesh have changed since they were last "
                  "opened or saved. Do you want to save them?");
    // The current set is never saved: its points are lost whatever the answer.
    if (picked > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                (picked == 1 ? tr("The point picked but not yet stored as an annotation or a "
                                  "measurement will be lost.")
                             : tr("The %1 points picked but not yet stored as an annotation or a "
                                  "measurement will be lost.")
                                   .arg(picked));
    const QMessageBox::StandardButtons buttons =
        changed ? QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel
                : QMessageBox::Discard | QMessageBox::Cancel;
    switch (dialogs->question(this, tr("Save changes?"), text, buttons)) {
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
    showLightsFollowing();
    showProjection();
    updateLightComboBox();
    showPointSets();
}

QByteArray MainWindow::settingsNow() const
{
    Settings settings = currentSettings(*glWidget, mesh);
    settings.meshFile = meshFileName;
    return settingsToXml(settings);
}

void MainWindow::showError(const QString &text)
{
    endLoadProgress();
    dialogs->information(this, tr("Error"), text, QMessageBox::Ok);
}

void MainWindow::reportWritten(const QString &message)
{
    statusBar()->showMessage(message, writtenMessageTime);
}

void MainWindow::addStatusNote(const QString &note)
{
    if (note.isEmpty())
        return;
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

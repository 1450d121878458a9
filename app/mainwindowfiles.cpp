// The File menu: Open, Save, and the question about unsaved work before a mesh or the program is
// closed.

#include "app/fittoview.h"
#include "app/loadprogressdialog.h"
#include "app/mainwindow.h"
#include "app/settingsbinding.h"
#include "files/meshloader.h"
#include "files/settingscodec.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QCloseEvent>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

void MainWindow::on_actionOpen_triggered()
{
    if (meshLoader->isLoading() || !mayDiscardWork())
        return;
    // Patterns apart by spaces only: Qt's dialogs would take "*.ply;" for a pattern and hide
    // every PLY file.
    const QString fileName = dialogs->getOpenFileName(this, tr("Open file"), openDirectory,
                                                      QStringLiteral("*.ply *.stl"));
    if (fileName.isEmpty())
        return;
    openDirectory = QFileInfo(fileName).path();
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
    mesh.takeGeometry(loaded.mesh);
    // The mesh is usable, so no box: what the reader left out, and what the Open assumed, stay in
    // sight until the next Open.
    QStringList notes;
    if (!loaded.warnings.isEmpty())
        notes << tr("%1: %2").arg(QFileInfo(loaded.fileName).fileName(),
                                  loaded.warnings.join(QLatin1String("; ")));
    notes << showOpenedMesh(loaded.fileName, false);
    notes.removeAll(QString());
    statusBar()->showMessage(notes.join(QLatin1Char(' ')));
}

QString MainWindow::showOpenedMesh(const QString &fileName, bool atStartUp)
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
    const QString note = takeOpenedUnit(fileName, read.status == SettingsFileRead::Status::Read
                                                      ? read.settings.lengthUnit
                                                      : std::nullopt);
    // The settings hold no placement of the artefact, so every mesh starts centred, turning about
    // its own centre.
    glWidget->artefactMatrix = centringMatrix(mesh);
    // Without a camera from the settings, one that shows a speck or stands inside the artefact
    // gives way to a framed view.
    if (read.status != SettingsFileRead::Status::Read)
        fitWhereLost(*glWidget, mesh);
    updateInfoGroup();
    glWidget->fillBuffers();
    glWidget->updateGL();
    savedSettings = settingsNow();
    return note;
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
    if (!writeSettingsFile(settingsFileName(basePath), text).isEmpty()) {
        showError(tr("Unable to save file!"));
        return false;
    }
    savedSettings = text;
    return true;
}

bool MainWindow::mayDiscardWork()
{
    if (settingsNow() == savedSettings)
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
    showLightsFollowing();
    showProjection();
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

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardWork()) {
        event->ignore();
        return;
    }
    meshLoader->cancel();
    event->accept();
}

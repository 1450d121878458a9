// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "app/about.h"
#include "app/languagechooser.h"
#include "app/meshinfo.h"
#include "app/pointediting.h"
#include "app/readoptions.h"
#include "app/recentfiles.h"
#include "app/windowtitle.h"
#include "files/meshfile.h"
#include "files/meshloader.h"
#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>

MainWindow::MainWindow(Mesh &shownMesh, const QString &meshFile, QWidget *parent)
    : QMainWindow(parent)
    , meshLoader(std::make_unique<MeshLoader>())
    , mesh(shownMesh)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    // Before anything can say something: the start-up read may.
    new LanguageChooser(*ui->actionLanguage, *this); // a child of the window
    glWidget = new GLWidget(mesh, this);
    ui->horizontalLayout_4->addWidget(glWidget);

    // A file named on the command line is read as Open reads it, behind the progress dialog once
    // the window shows; without one, the small sample beside the program is read at once.
    const StartupMesh startup = meshFile.isEmpty()
                                    ? loadStartupMesh(mesh, meshFile, rememberedReadOptions())
                                    : StartupMesh();
    basePath = startup.basePath;

    setUpPointEditing();
    setUpViewMenu();
    setUpMeasurements();
    setUpFileHandling();
    setUpUnitChooser();
    setUpReadOptions();
    ui->menuEinstellungen->addSeparator();
    ui->menuEinstellungen->addAction(ui->actionLanguage);
    setUpPointSize();
    setUpEnhancement();
    setUpLightingTools();
    setUpSaveImage();
    // The form's own texts put back the panel's values.
    retranslation.add([this] {
        updateInfoGroup();
        updateParamLineEdits();
    });
    connect(glWidget, &GLWidget::glWidgetInitialised, this, &MainWindow::updateLightComboBox);
    connect(glWidget, &GLWidget::annotationSelected, this, &MainWindow::currentAnnotationChanged);

    if (startup.centre) {
        // The start-up mesh opens as the Open command opens it, with its settings.
        showOpenedMesh(startup.fileName, true);
    } else {
        initialise();
        glWidget->initialise();
        savedSettings = settingsNow();
        title->setFileName(startup.fileName);
    }
    if (!meshFile.isEmpty())
        QTimer::singleShot(0, this, [this, meshFile] { readMesh(meshFile); });
}

MainWindow::~MainWindow() = default;

void MainWindow::updateInfoGroup()
{
    const MeshInfo info = meshInfo(mesh, glWidget->artefactMatrix);
    // A point cloud counts its points, where a mesh counts its triangles.
    const bool cloud = mesh.isPointCloud();
    ui->label_infoTriangle->setText(cloud ? tr("Points:") : tr("Triangles:"));
    ui->label_infoTriangle_2->setText(
        QString::number(cloud ? mesh.vertices.size() : info.triangles));
    ui->label_infoHeight_2->setText(lengthText(info.height, mesh.lengthUnit));
    ui->label_infoWidth_2->setText(lengthText(info.width, mesh.lengthUnit));
    ui->label_infoDepth_2->setText(lengthText(info.depth, mesh.lengthUnit));
}

void MainWindow::initialise()
{
    xmlSettingsRead = false;
    pointEditing->clear();
    pointEditing->setState({{freshCurrentSet()}, -1});
    updateInfoGroup();
    showSurfaceTools();
    ui->checkBox_lightingSwitch->setChecked(true);
    ui->checkBox_vertexColors->setChecked(false);
    ui->checkBox_annotations->setChecked(false);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_Shift)
        glWidget->shiftPressed = true;
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        glWidget->shiftPressed = false;
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslation.retranslate();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::on_actionClose_triggered()
{
    close();
}

void MainWindow::on_actionAbout_triggered()
{
    About about;
    about.setWindowTitle(tr("About"));
    dialogs->exec(about);
}

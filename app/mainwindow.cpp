#include "app/mainwindow.h"

#include "app/about.h"
#include "app/meshinfo.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "points/pointcloud.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QKeyEvent>

MainWindow::MainWindow(QWidget *parent, const QString &meshFile)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    glWidget = new GLWidget(this);
    ui->horizontalLayout_4->addWidget(glWidget);

    const StartupMesh startup = loadStartupMesh(*theMesh, meshFile);
    basePath = startup.basePath;

    connect(glWidget, &GLWidget::pointAdded, this, &MainWindow::updatePushButtons);
    connect(glWidget, &GLWidget::glWidgetInitialised, this, &MainWindow::updateLightComboBox);
    connect(glWidget, &GLWidget::annotationSelected, this, &MainWindow::currentAnnotationChanged);

    initialise();
    glWidget->initialise();
    if (startup.centre) {
        // As the Open command places a mesh that has no settings file.
        glWidget->artefactMatrix = centringMatrix(*theMesh);
        updateInfoGroup();
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::updatePushButtons()
{
    const QList<PointCloud> &sets = theMesh->pointClouds;
    const qsizetype picked = sets.isEmpty() ? 0 : sets.last().points.size();

    ui->pushButton_note->setEnabled(picked == 1);
    ui->pushButton_distance->setEnabled(picked > 1);
    ui->pushButton_angle->setEnabled(picked == 3);
    ui->pushButton_area->setEnabled(picked > 2);
    ui->pushButton_reset->setEnabled(picked > 0);
    ui->pushButton_removeLast->setEnabled(picked > 0);
    // Sorting needs two stored sets besides the current one.
    ui->pushButton_rearrange->setEnabled(sets.size() > 2);
}

void MainWindow::updateInfoGroup()
{
    const MeshInfo info = meshInfo(*theMesh, glWidget->artefactMatrix);
    ui->label_infoTriangle_2->setText(QString::number(info.triangles));
    ui->label_infoHeight_2->setText(formatLength(info.height));
    ui->label_infoWidth_2->setText(formatLength(info.width));
    ui->label_infoDepth_2->setText(formatLength(info.depth));
}

void MainWindow::currentAnnotationChanged()
{
    ui->pushButton_delete->setEnabled(true);
    ui->pushButton_editAnnotation->setEnabled(true);
}

void MainWindow::initialise()
{
    xmlSettingsRead = false;
    theMesh->pointClouds = {freshCurrentSet()};
    updatePushButtons();
    updateInfoGroup();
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The Rotation panel: camera steps, artefact turns, the reset; and Fit to view.
#include "app/fittoview.h"
#include "app/mainwindow.h"
#include "app/panelinput.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "scene/artefactturn.h"
#include "scene/camera.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <cmath>

float MainWindow::rotationStep() const
{
    const std::pair<const QRadioButton *, float> steps[] = {{ui->radioButton, 1},
                                                            {ui->radioButton_2, 10},
                                                            {ui->radioButton_3, 45},
                                                            {ui->radioButton_4, 90},
                                                            {ui->radioButton_5, 180}};
    for (const auto &[button, step] : steps) {
        if (button->isChecked())
            return step;
    }
    return customRotationStep(ui->lineEdit->text());
}

float MainWindow::periodicRotationStep() const
{
    // Whole turns drop out exactly; added to the angle they would swallow the rest of a huge step.
    return std::fmod(rotationStep(), 360.0f);
}

void MainWindow::on_pushButton_up_clicked()
{
    glWidget->setCamVerticalRotation(-rotationStep(), true);
}

void MainWindow::on_pushButton_down_clicked()
{
    glWidget->setCamVerticalRotation(rotationStep(), true);
}

void MainWindow::on_pushButton_right_clicked()
{
    glWidget->setCamHorizontalRotation(periodicRotationStep(), true);
}

void MainWindow::on_pushButton_left_clicked()
{
    glWidget->setCamHorizontalRotation(-periodicRotationStep(), true);
}

void MainWindow::turnArtefact(float degrees)
{
    // The camera as it stands now: the eye position of the last frame lags behind while the view
    // is hidden.
    const CameraPose camera =
        orbitCamera(glWidget->camHorizontalRotation, glWidget->camVerticalRotation,
                    glWidget->camDistanceToOrigin, glWidget->camCenter);
    glWidget->artefactMatrix =
        turnedArtefact(glWidget->artefactMatrix, mesh.center, degrees, artefactTurnAxis(camera));
    glWidget->updateGL();
    updateInfoGroup();
}

void MainWindow::on_pushButton_clock_clicked()
{
    turnArtefact(periodicRotationStep());
}

void MainWindow::on_pushButton_cclock_clicked()
{
    turnArtefact(-periodicRotationStep());
}

void MainWindow::on_pushButton_center_clicked()
{
    const QMessageBox::StandardButton answer = dialogs->question(
        this, tr("Reset rotation?"),
        tr("Camera rotation will be reset, shall the artefact rotation also be reset?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    if (answer == QMessageBox::Yes)
        glWidget->artefactMatrix = centringMatrix(mesh);
    glWidget->camDistanceToOrigin = 150;
    glWidget->camHorizontalRotation = 0;
    glWidget->camVerticalRotation = 0;
    glWidget->camCenter = QVector3D();
    // As on opening: a start camera that loses the artefact gives way to a framed one.
    fitWhereLost(*glWidget, mesh);
    glWidget->updateGL();
    updateInfoGroup();
}

void MainWindow::on_lineEdit_editingFinished()
{
    ui->radioButton_6->setChecked(true);
}

void MainWindow::on_actionFitToView_triggered()
{
    fitToView(*glWidget, mesh);
    glWidget->updateGL();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The Lighting panel: the lighting switch, the editor of the light the combo box selects, the
// lights' following of the camera and the raking light tool.
#include "app/mainwindow.h"
#include "app/rakinglighttool.h"
#include "scene/light.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QSignalBlocker>

namespace {

// A slider position for a light field: clamped to the slider's range first, so that a wild value
// from a hand-edited settings file never overflows the conversion, then truncated toward zero.
int sliderPosition(const QSlider *slider, float value)
{
    return int(qBound(float(slider->minimum()), value, float(slider->maximum())));
}

} // namespace

Light &MainWindow::selectedLight()
{
    return glWidget->lights[ui->comboBox->currentIndex()];
}

// Each setter below fires its widget's slot only when the shown value changes; the slot then
// stores the widget's version of the value (clamped, truncated) back into the light.
void MainWindow::updateLightComboBox()
{
    // A copy: the widgets' change slots write back into the light list while it is loaded.
    const Light light = selectedLight();
    ui->checkBox_lightSwitch->setChecked(light.isOn);
    ui->checkBox_lightVisible->setChecked(light.isVisible);
    ui->slider_lightIntensity->setValue(light.intensity);
    ui->slider_lightDistance->setValue(
        sliderPosition(ui->slider_lightDistance, light.distanceToOrigin));
    ui->slider_lightHRotation->setValue(sliderPosition(ui->slider_lightHRotation, light.hRotation));
    // The vertical slider runs upwards, the rotation downwards.
    ui->slider_lightVRotation->setValue(
        sliderPosition(ui->slider_lightVRotation, -light.vRotation));
}

void MainWindow::on_comboBox_currentIndexChanged(int index)
{
    updateLightComboBox();
    if (rakingLightTool)
        rakingLightTool->setLight(index);
}

void MainWindow::setUpLightingTools()
{
    followBox = new QCheckBox(ui->groupBox_lights);
    followBox->setObjectName(QStringLiteral("checkBox_lightsFollowCamera"));
    ui->gridLayout_lights->addWidget(followBox, 8, 0, 1, 3);
    connect(followBox, &QCheckBox::toggled, this, &MainWindow::setLightsFollowCamera);
    connect(glWidget, &GLWidget::glWidgetInitialised, this, &MainWindow::showLightsFollowing);

    auto *raking = new QAction(this);
    raking->setObjectName(QStringLiteral("actionRakingLight"));
    ui->menuWerkzeuge->addAction(raking);
    connect(raking, &QAction::triggered, this, &MainWindow::showRakingLightTool);
    auto *button = new QPushButton(ui->groupBox_lights);
    button->setObjectName(QStringLiteral("pushButton_rakingLight"));
    retranslation.add([this, raking, button] {
        followBox->setText(tr("Lights follow the camera"));
        followBox->setToolTip(tr("Keep the lights where they stand toward the eye while the "
                                 "camera turns, moves and zooms, so that the side seen stays lit"));
        raking->setText(tr("Raking light\u2026"));
        raking->setToolTip(tr("Light the surface from low over it as seen and sweep the light "
                              "around, to bring out worn relief"));
        button->setText(raking->text());
        button->setToolTip(raking->toolTip());
    });
    ui->gridLayout_lights->addWidget(button, 9, 0, 1, 3);
    connect(button, &QPushButton::clicked, raking, &QAction::trigger);
}

void MainWindow::showLightsFollowing()
{
    const QSignalBlocker blocker(followBox);
    followBox->setChecked(glWidget->lightsFollowCamera);
}

void MainWindow::setLightsFollowCamera(bool follow)
{
    // The lights stay where they stand: their angles pass into the new frame.
    const QMatrix4x4 camera = glWidget->camera().rotation;
    const QMatrix4x4 world;
    for (Light &light : glWidget->lights) {
        const LightAngles angles = follow ? anglesInNewFrame(light, world, camera)
                                          : anglesInNewFrame(light, camera, world);
        if (!camera.isIdentity()) {
            light.hRotation = angles.hRotation;
            light.vRotation = angles.vRotation;
        }
    }
    glWidget->lightsFollowCamera = follow;
    showLightQuietly();
    glWidget->updateGL();
}

void MainWindow::showLightQuietly()
{
    const QSignalBlocker blockers[] = {
        QSignalBlocker(ui->checkBox_lightSwitch),  QSignalBlocker(ui->checkBox_lightVisible),
        QSignalBlocker(ui->slider_lightIntensity), QSignalBlocker(ui->slider_lightDistance),
        QSignalBlocker(ui->slider_lightHRotation), QSignalBlocker(ui->slider_lightVRotation)};
    updateLightComboBox();
}

void MainWindow::showRakingLightTool()
{
    if (!rakingLightTool) {
        rakingLightTool = new RakingLightTool(*glWidget, this);
        connect(rakingLightTool, &RakingLightTool::lightChanged, this,
                &MainWindow::showLightQuietly);
    }
    ui->checkBox_lightingSwitch->setChecked(true);
    rakingLightTool->setLight(ui->comboBox->currentIndex());
    rakingLightTool->apply();
    rakingLightTool->show();
    rakingLightTool->raise();
    rakingLightTool->activateWindow();
}

void MainWindow::on_checkBox_lightingSwitch_toggled(bool checked)
{
    ui->groupBox_lights->setEnabled(checked);
    updateLightComboBox();
    glWidget->lighting = checked;
    glWidget->updateGL();
}

void MainWindow::on_checkBox_lightingSwitch_clicked()
{
    glWidget->updateGL();
}

void MainWindow::on_checkBox_lightSwitch_toggled(bool checked)
{
    selectedLight().isOn = checked;
    glWidget->updateGL();
}

void MainWindow::on_checkBox_lightVisible_toggled(bool checked)
{
    selectedLight().isVisible = checked;
    glWidget->updateGL();
}

void MainWindow::on_slider_lightIntensity_valueChanged(int value)
{
    selectedLight().intensity = value;
    glWidget->noteMovement();
    glWidget->updateGL();
}

void MainWindow::on_slider_lightDistance_valueChanged(int value)
{
    selectedLight().distanceToOrigin = float(value);
    glWidget->noteMovement();
    glWidget->updateGL();
}

void MainWindow::on_slider_lightHRotation_valueChanged(int value)
{
    selectedLight().hRotation = float(value);
    glWidget->noteMovement();
    glWidget->updateGL();
}

void MainWindow::on_slider_lightVRotation_valueChanged(int value)
{
    selectedLight().vRotation = float(-value);
    glWidget->noteMovement();
    glWidget->updateGL();
}

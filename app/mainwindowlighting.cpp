// The Lighting panel: the lighting switch and the editor of the light the combo box selects.
#include "app/mainwindow.h"
#include "scene/light.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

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

void MainWindow::on_comboBox_currentIndexChanged(int)
{
    updateLightComboBox();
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
    glWidget->updateGL();
}

void MainWindow::on_slider_lightDistance_valueChanged(int value)
{
    selectedLight().distanceToOrigin = float(value);
    glWidget->updateGL();
}

void MainWindow::on_slider_lightHRotation_valueChanged(int value)
{
    selectedLight().hRotation = float(value);
    glWidget->updateGL();
}

void MainWindow::on_slider_lightVRotation_valueChanged(int value)
{
    selectedLight().vRotation = float(-value);
    glWidget->updateGL();
}

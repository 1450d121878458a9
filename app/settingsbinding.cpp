#include "app/settingsbinding.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <tuple>

namespace {

// Colours, camera and lights.
void applyScene(GLWidget &view, Mesh &mesh, const Settings &settings)
{
    view.backgroundLowerColor = settings.backgroundLowerColor;
    view.backgroundUpperColor = settings.backgroundUpperColor;
    mesh.flatColor = settings.flatColor;
    view.camVerticalRotation = settings.camVerticalRotation;
    view.camHorizontalRotation = settings.camHorizontalRotation;
    view.camDistanceToOrigin = settings.camDistanceToOrigin;
    view.lights = QList<Light>(settings.lights.cbegin(), settings.lights.cend());
}

void applyPointSets(Mesh &mesh, const Settings &settings)
{
    mesh.pointClouds = settings.pointClouds;
    mesh.pointClouds << freshCurrentSet();
}

} // namespace

Settings currentSettings(const GLWidget &view, const Mesh &mesh)
{
    Settings settings;
    settings.lighting = view.lighting;
    settings.vertexColors = view.vertexColors;
    settings.paintAnnotations = view.paintAnnotations;
    settings.backgroundLowerColor = view.backgroundLowerColor;
    settings.backgroundUpperColor = view.backgroundUpperColor;
    settings.flatColor = mesh.flatColor;
    settings.camVerticalRotation = view.camVerticalRotation;
    settings.camHorizontalRotation = view.camHorizontalRotation;
    settings.camDistanceToOrigin = view.camDistanceToOrigin;
    for (std::size_t i = 0; i < settings.lights.size(); ++i) {
        settings.lights[i] = view.lights.at(qsizetype(i));
        placeLight(settings.lights[i]);
    }
    // The last set is the current one, which is not stored.
    settings.pointClouds = mesh.pointClouds.mid(0, mesh.pointClouds.size() - 1);
    return settings;
}

void applySettings(MainWindow &window, const Settings &settings)
{
    GLWidget &view = *window.glWidget;
    const Ui::MainWindow &ui = *window.ui;
    for (const auto &[field, on, checkBox] :
         {std::tuple(&GLWidget::lighting, settings.lighting, ui.checkBox_lightingSwitch),
          std::tuple(&GLWidget::vertexColors, settings.vertexColors, ui.checkBox_vertexColors),
          std::tuple(&GLWidget::paintAnnotations, settings.paintAnnotations,
                     ui.checkBox_annotations)}) {
        view.*field = on;
        checkBox->setChecked(on);
    }
    applyScene(view, *theMesh, settings);
    window.updateLightComboBox();
    applyPointSets(*theMesh, settings);
    window.updatePushButtons();
}

void applySettings(GLWidget &view, Mesh &mesh, const Settings &settings)
{
    view.lighting = settings.lighting;
    view.vertexColors = settings.vertexColors;
    view.paintAnnotations = settings.paintAnnotations;
    applyScene(view, mesh, settings);
    applyPointSets(mesh, settings);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsbinding.h"

#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "view/glwidget.h"

#include <array>

namespace {

// A field of the view and its place in the settings.
template <typename T> struct Link
{
    T GLWidget::*view;
    T Settings::*setting;
};

const std::array switchLinks{Link<bool>{&GLWidget::lighting, &Settings::lighting},
                             Link<bool>{&GLWidget::vertexColors, &Settings::vertexColors},
                             Link<bool>{&GLWidget::paintAnnotations, &Settings::paintAnnotations}};
const std::array colourLinks{
    Link<QVector3D>{&GLWidget::backgroundLowerColor, &Settings::backgroundLowerColor},
    Link<QVector3D>{&GLWidget::backgroundUpperColor, &Settings::backgroundUpperColor}};
const std::array cameraLinks{
    Link<double>{&GLWidget::camVerticalRotation, &Settings::camVerticalRotation},
    Link<double>{&GLWidget::camHorizontalRotation, &Settings::camHorizontalRotation},
    Link<double>{&GLWidget::camDistanceToOrigin, &Settings::camDistanceToOrigin}};

template <typename T, std::size_t count>
void copyToView(GLWidget &view, const Settings &settings, const std::array<Link<T>, count> &links)
{
    for (const Link<T> &link : links)
        view.*link.view = settings.*link.setting;
}

template <typename T, std::size_t count>
void copyFromView(Settings &settings, const GLWidget &view, const std::array<Link<T>, count> &links)
{
    for (const Link<T> &link : links)
        settings.*link.setting = view.*link.view;
}

// Colours, camera and lights.
void applyScene(GLWidget &view, Mesh &mesh, const Settings &settings)
{
    copyToView(view, settings, colourLinks);
    mesh.flatColor = settings.flatColor;
    if (settings.lengthUnit)
        mesh.lengthUnit = *settings.lengthUnit;
    copyToView(view, settings, cameraLinks);
    view.lights = QList<Light>(settings.lights.cbegin(), settings.lights.cend());
    view.lightsFollowCamera = settings.lightsFollowCamera.value_or(view.lightsFollowCamera);
    view.orthographic = settings.orthographic.value_or(view.orthographic);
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
    copyFromView(settings, view, switchLinks);
    copyFromView(settings, view, colourLinks);
    settings.flatColor = mesh.flatColor;
    copyFromView(settings, view, cameraLinks);
    const QList<Light> placed = view.placedLights();
    for (std::size_t i = 0; i < settings.lights.size(); ++i)
        settings.lights[i] = placed.at(qsizetype(i));
    // The last set is the current one, which is not stored.
    settings.pointClouds = mesh.pointClouds.mid(0, mesh.pointClouds.size() - 1);
    settings.lengthUnit = mesh.lengthUnit;
    settings.lightsFollowCamera = view.lightsFollowCamera;
    settings.orthographic = view.orthographic;
    return settings;
}

void applySettings(GLWidget &view, Mesh &mesh, const Settings &settings)
{
    copyToView(view, settings, switchLinks);
    applyScene(view, mesh, settings);
    applyPointSets(mesh, settings);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rakinglighttool.h"

#include "scene/rakinglight.h"
#include "view/glwidget.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>

namespace {

// A slider over a full turn whose steps wrap: Right at 360 goes on from 0, Left at 0 from 360.
void wrapAround(QSlider *slider)
{
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider](int action) {
        const bool up = action == QAbstractSlider::SliderSingleStepAdd ||
                        action == QAbstractSlider::SliderPageStepAdd;
        const bool down = action == QAbstractSlider::SliderSingleStepSub ||
                          action == QAbstractSlider::SliderPageStepSub;
        const int step = action == QAbstractSlider::SliderSingleStepAdd ||
                                 action == QAbstractSlider::SliderSingleStepSub
                             ? slider->singleStep()
                             : slider->pageStep();
        // The value is still the one before the step.
        if (up && slider->value() == slider->maximum())
            slider->setSliderPosition(slider->minimum() + step);
        else if (down && slider->value() == slider->minimum())
            slider->setSliderPosition(slider->maximum() - step);
    });
}

} // namespace

RakingLightTool::RakingLightTool(GLWidget &shownView, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , view(shownView)
    , elevation(new QDoubleSpinBox(this))
    , direction(new QSlider(Qt::Horizontal, this))
    , directionText(new QLabel(this))
    , elevationLabel(new QLabel(this))
    , directionLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("rakingLightTool"));
    elevation->setObjectName(QStringLiteral("doubleSpinBox_rakingElevation"));
    elevation->setRange(0, 90);
    elevation->setDecimals(1);
    elevation->setSuffix(QStringLiteral("\u00b0"));
    elevation->setValue(defaultElevation);
    direction->setObjectName(QStringLiteral("slider_rakingDirection"));
    direction->setRange(0, 360);
    direction->setSingleStep(directionStep);
    direction->setPageStep(45);
    direction->setValue(defaultDirection);
    wrapAround(direction);

    auto *layout = new QFormLayout(this);
    layout->addRow(elevationLabel, elevation);
    layout->addRow(directionLabel, directionText);
    layout->addRow(direction);

    connect(elevation, &QDoubleSpinBox::valueChanged, this, &RakingLightTool::apply);
    connect(direction, &QSlider::valueChanged, this, &RakingLightTool::apply);
    direction->setFocus();
    retranslate();
}

void RakingLightTool::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void RakingLightTool::retranslate()
{
    setWindowTitle(tr("Raking light"));
    elevation->setToolTip(tr("How far the light stands above the surface as seen: the plane "
                             "across the line of sight"));
    direction->setToolTip(tr("Where the light comes from, clockwise from the top of the view; "
                             "Left and Right sweep it"));
    elevationLabel->setText(tr("Elevation:"));
    directionLabel->setText(tr("Direction:"));
    showDirection();
}

void RakingLightTool::showDirection()
{
    directionText->setText(tr("%1\u00b0 from the top, clockwise").arg(direction->value() % 360));
}

void RakingLightTool::setLight(int index)
{
    light = index;
}

void RakingLightTool::apply()
{
    const int degrees = direction->value() % 360;
    showDirection();
    if (light < 0 || light >= view.lights.size())
        return;
    const LightAngles angles = rakingLightAngles(elevation->value(), degrees,
                                                 view.camera().rotation, view.lightsFollowCamera);
    Light &set = view.lights[light];
    set.hRotation = angles.hRotation;
    set.vRotation = angles.vRotation;
    set.isOn = true;
    emit lightChanged();
    view.updateGL();
}

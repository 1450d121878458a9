// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class GLWidget;
class QDoubleSpinBox;
class QLabel;
class QSlider;

// The raking light tool: a small window beside the main one that sets a light low over the
// surface as the camera sees it and sweeps it around the line of sight, with its slider or the
// keys Left and Right; the picture follows every change.
class RakingLightTool : public QDialog
{
    Q_OBJECT

public:
    // Directions in degrees, clockwise from the top of the view.
    static constexpr double defaultElevation = 10;
    static constexpr int defaultDirection = 315; // from the upper left, as drawings are lit
    static constexpr int directionStep = 5;

    RakingLightTool(GLWidget &view, QWidget *parent);

    // The light it sets: an index into the view's lights.
    void setLight(int index);
    // Sets the light as the fields say, switched on, and repaints.
    void apply();

signals:
    // The light was set: the panel shows it anew.
    void lightChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showDirection();

    GLWidget &view;
    int light = 0;
    QDoubleSpinBox *elevation;
    QSlider *direction;
    QLabel *directionText;
    QLabel *elevationLabel;
    QLabel *directionLabel;
};

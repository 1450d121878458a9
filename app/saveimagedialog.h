// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/imageexport.h"

#include <QDialog>
#include <QSize>
#include <QSizeF>

#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// What "Save image..." asks: the image's width and height in pixels, or, where the view is
// orthographic and the scan's unit known, a scale and a resolution, from which the size follows
// for the part of the artefact the view shows.
class SaveImageDialog : public QDialog
{
    Q_OBJECT

public:
    // `viewSize`: the view's size in pixels, whose shape the image keeps unless told otherwise;
    // `shown`: the width and height, in scan units, of the plane the view shows at the point the
    // camera looks at; `millimetresPerUnit`: none where the unit is unknown.
    SaveImageDialog(const QSize &viewSize, const QSizeF &shown,
                    std::optional<double> millimetresPerUnit, bool orthographic,
                    QWidget *parent = nullptr);

    struct Choice
    {
        QSize size;
        std::optional<ImageAtScale> atScale; // with the exact pixels per unit it takes
    };
    // What the fields say now; none where they say nothing that can be drawn.
    std::optional<Choice> choice() const;

private:
    void keepShape(bool widthChanged);
    void showResult();

    QSize viewSize;
    QSizeF shown;
    std::optional<double> millimetres;
    QRadioButton *bySize;
    QRadioButton *byScale;
    QSpinBox *width;
    QSpinBox *height;
    QCheckBox *sameShape;
    QComboBox *scale;
    QSpinBox *dotsPerInch;
    QLabel *result;
    QDialogButtonBox *buttons;
};

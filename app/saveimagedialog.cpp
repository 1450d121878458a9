// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/saveimagedialog.h"

#include "scene/imagescale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

SaveImageDialog::SaveImageDialog(const QSize &shownPixels, const QSizeF &shownUnits,
                                 std::optional<double> millimetresPerUnit, bool orthographic,
                                 QWidget *parent)
    : QDialog(parent)
    , viewSize(shownPixels.expandedTo(QSize(1, 1)))
    , shown(shownUnits)
    , millimetres(millimetresPerUnit)
    , bySize(new QRadioButton(tr("Size in pixels"), this))
    , byScale(new QRadioButton(tr("At a scale"), this))
    , width(new QSpinBox(this))
    , height(new QSpinBox(this))
    , sameShape(new QCheckBox(tr("Keep the view's shape"), this))
    , scale(new QComboBox(this))
    , dotsPerInch(new QSpinBox(this))
    , result(new QLabel(this))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("saveImageDialog"));
    setWindowTitle(tr("Save image"));
    bySize->setObjectName(QStringLiteral("radioButton_imageSize"));
    byScale->setObjectName(QStringLiteral("radioButton_imageScale"));
    width->setObjectName(QStringLiteral("spinBox_imageWidth"));
    height->setObjectName(QStringLiteral("spinBox_imageHeight"));
    sameShape->setObjectName(QStringLiteral("checkBox_imageSameShape"));
    scale->setObjectName(QStringLiteral("comboBox_imageScale"));
    dotsPerInch->setObjectName(QStringLiteral("spinBox_imageDpi"));
    result->setObjectName(QStringLiteral("label_imageResult"));

    for (QSpinBox *side : {width, height}) {
        side->setRange(1, maximumImageSide);
        side->setSuffix(tr(" px"));
    }
    width->setValue(viewSize.width());
    height->setValue(viewSize.height());
    sameShape->setChecked(true);
    scale->setEditable(true);
    scale->addItems({QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:5"),
                     QStringLiteral("1:10"), QStringLiteral("2:1")});
    scale->setToolTip(tr("The artefact's size in the printed image over its true size; type any "
                         "other, such as 1:3"));
    dotsPerInch->setRange(1, 100000);
    dotsPerInch->setValue(300);
    dotsPerInch->setSuffix(tr(" dpi"));
    dotsPerInch->setToolTip(tr("The resolution written into the image, at which it prints at the "
                               "scale"));
    const bool scaleAllowed = orthographic && millimetres.has_value();
    byScale->setEnabled(scaleAllowed);
    byScale->setToolTip(scaleAllowed ? tr("The part of the artefact the view shows, at this "
                                          "scale when printed at this resolution")
                                     : tr("Only an orthographic view of a scan of known unit "
                                          "has one scale"));
    bySize->setChecked(true);

    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(width);
    sizeRow->addWidget(new QLabel(QStringLiteral("\u00d7"), this));
    sizeRow->addWidget(height);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scale);
    scaleRow->addWidget(dotsPerInch);
    auto *layout = new QFormLayout(this);
    layout->addRow(bySize);
    layout->addRow(sizeRow);
    layout->addRow(sameShape);
    layout->addRow(byScale);
    layout->addRow(scaleRow);
    layout->addRow(result);
    layout->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(width, &QSpinBox::valueChanged, this, [this] { keepShape(true); });
    connect(height, &QSpinBox::valueChanged, this, [this] { keepShape(false); });
    connect(sameShape, &QCheckBox::toggled, this, [this] { keepShape(true); });
    for (QRadioButton *mode : {bySize, byScale})
        connect(mode, &QRadioButton::toggled, this, &SaveImageDialog::showResult);
    connect(scale, &QComboBox::currentTextChanged, this, &SaveImageDialog::showResult);
    connect(dotsPerInch, &QSpinBox::valueChanged, this, &SaveImageDialog::showResult);
    showResult();
}

void SaveImageDialog::keepShape(bool widthChanged)
{
    if (sameShape->isChecked()) {
        const double aspect = double(viewSize.width()) / viewSize.height();
        const QSignalBlocker blockWidth(width);
        const QSignalBlocker blockHeight(height);
        if (widthChanged)
            height->setValue(std::max(1, int(std::lround(width->value() / aspect))));
        else
            width->setValue(std::max(1, int(std::lround(height->value() * aspect))));
    }
    showResult();
}

std::optional<SaveImageDialog::Choice> SaveImageDialog::choice() const
{
    if (!byScale->isChecked())
        return Choice{QSize(width->value(), height->value()), std::nullopt};
    const std::optional<double> stated = parseScale(scale->currentText());
    if (!stated || !millimetres)
        return std::nullopt;
    const double perUnit = pixelsPerUnitAt(*stated, dotsPerInch->value(), *millimetres);
    const QSize size(std::max(1, int(std::lround(shown.width() * perUnit))),
                     std::max(1, int(std::lround(shown.height() * perUnit))));
    return Choice{size, ImageAtScale{perUnit, double(dotsPerInch->value())}};
}

void SaveImageDialog::showResult()
{
    const bool atScale = byScale->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(width), static_cast<QWidget *>(height),
                           static_cast<QWidget *>(sameShape)})
        field->setEnabled(!atScale);
    scale->setEnabled(atScale);
    dotsPerInch->setEnabled(atScale);

    const std::optional<Choice> chosen = choice();
    std::optional<QString> problem =
        chosen ? imageTooLarge(chosen->size)
               : std::optional(tr("\"%1\" is no scale such as 1:5").arg(scale->currentText()));
    QString text;
    if (problem) {
        text = *problem;
    } else {
        text = tr("%1 \u00d7 %2 pixels").arg(chosen->size.width()).arg(chosen->size.height());
        if (chosen->atScale) {
            const double inch = 25.4 / chosen->atScale->dotsPerInch;
            text += tr(", printed %1 \u00d7 %2 mm")
                        .arg(chosen->size.width() * inch, 0, 'f', 1)
                        .arg(chosen->size.height() * inch, 0, 'f', 1);
        }
    }
    result->setText(text);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!problem);
}

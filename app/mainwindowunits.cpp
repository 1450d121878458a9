// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's length unit: its chooser in the Information box and the unit an opened scan gets.
#include "app/mainwindow.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

namespace {

QString unitName(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Millimetre:
        return MainWindow::tr("millimetres");
    case LengthUnit::Centimetre:
        return MainWindow::tr("centimetres");
    case LengthUnit::Metre:
        return MainWindow::tr("metres");
    case LengthUnit::Inch:
        return MainWindow::tr("inches");
    case LengthUnit::Unknown:
        break;
    }
    return MainWindow::tr("unknown");
}

} // namespace

void MainWindow::setUpUnitChooser()
{
    auto *label = new QLabel(ui->groupBox);
    label->setObjectName(QStringLiteral("label_infoUnit"));
    unitBox = new QComboBox(ui->groupBox);
    unitBox->setObjectName(QStringLiteral("comboBox_unit"));
    for (const LengthUnit unit : allLengthUnits)
        unitBox->addItem(QString(), QVariant::fromValue(unit));
    retranslation.add([this, label] {
        label->setText(tr("Unit:"));
        unitBox->setToolTip(tr("What one unit of the scan's coordinates measures; every length "
                               "shown is converted from it"));
        for (int i = 0; i < unitBox->count(); ++i)
            unitBox->setItemText(i, unitName(unitBox->itemData(i).value<LengthUnit>()));
    });
    ui->gridLayout_info->addWidget(label, 4, 0);
    ui->gridLayout_info->addWidget(unitBox, 4, 1);
    connect(unitBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        mesh.lengthUnit = unitBox->itemData(index).value<LengthUnit>();
        updateInfoGroup();
        showPointSets(); // values in the list and the readout
        glWidget->updateGL();
    });
}

void MainWindow::showLengthUnit()
{
    const QSignalBlocker blocker(unitBox);
    unitBox->setCurrentIndex(unitBox->findData(QVariant::fromValue(mesh.lengthUnit)));
}

QString MainWindow::takeOpenedUnit(const QString &fileName, std::optional<LengthUnit> stated)
{
    const OpenedUnit opened = openedUnit(mesh, stated);
    mesh.lengthUnit = opened.unit;
    showLengthUnit();
    if (!opened.guessed || opened.unit != LengthUnit::Metre)
        return QString();
    return tr("%1 is less than 5 units across, so its unit is taken to be metres; choose another "
              "under Information if it is not.")
        .arg(QFileInfo(fileName).fileName());
}

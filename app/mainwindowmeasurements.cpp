// SPDX-License-Identifier: GPL-3.0-or-later
// The list of measurements and annotations in its dock, the readout of what the points being
// picked measure, and File > Export measurements.
#include "app/mainwindow.h"

#include "app/measurementdock.h"
#include "app/pointediting.h"
#include "files/measurementexport.h"
#include "mesh/mesh.h"
#include "points/measurement.h"
#include "points/pointsetlist.h"
#include "points/setvalue.h"
#include "scene/labelgeometry.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

void MainWindow::setUpMeasurements()
{
    measurementDock = new MeasurementDock(this);
    addDockWidget(Qt::LeftDockWidgetArea, measurementDock);
    measurementDock->hide();
    QAction *toggle = measurementDock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionMeasurementList"));
    retranslation.add([toggle] {
        toggle->setToolTip(tr("Show or hide the list of every stored measurement and annotation"));
    });
    viewMenu()->addSeparator();
    viewMenu()->addAction(toggle);
    connect(measurementDock, &MeasurementDock::setChosen, this, &MainWindow::chooseSet);
    connect(measurementDock, &MeasurementDock::textEditRequested, this, &MainWindow::editSetText);
    connect(measurementDock, &MeasurementDock::colorEditRequested, this, &MainWindow::editSetColor);
    connect(measurementDock, &MeasurementDock::deleteRequested, this, &MainWindow::deleteSets);

    readout = new QLabel(this);
    readout->setObjectName(QStringLiteral("label_measurementReadout"));
    retranslation.add([this] {
        readout->setToolTip(tr("What the points being picked measure"));
        showReadout();
    });
    statusBar()->addPermanentWidget(readout);
    connect(glWidget, &GLWidget::pointMoved, this, &MainWindow::showReadout);

    auto *exportAction = new QAction(this);
    exportAction->setObjectName(QStringLiteral("actionExportMeasurements"));
    retranslation.add([exportAction] {
        exportAction->setText(tr("Export measurements\u2026"));
        exportAction->setToolTip(tr("Write the stored measurements and annotations to a table "
                                    "(.csv) or as IIIF / W3C Web Annotations (.json)"));
    });
    const QList<QAction *> fileActions = ui->menuDatei->actions();
    const qsizetype save = fileActions.indexOf(ui->actionSave);
    ui->menuDatei->insertAction(fileActions.value(save + 1), exportAction);
    connect(exportAction, &QAction::triggered, this, &MainWindow::exportMeasurements);
}

void MainWindow::showMeasurementListByDefault()
{
    measurementDock->setVisible(mesh.pointClouds.size() > 1);
}

void MainWindow::showReadout()
{
    const QList<QVector3D> points = currentPoints(mesh.pointClouds);
    QStringList parts;
    if (const std::optional<SetValue> length =
            measuredValue(PointCloud::Distance, points, mesh.lengthUnit))
        parts << tr("Length: ") + valueText(*length);
    if (const std::optional<SetValue> angle =
            measuredValue(PointCloud::Angle, points, mesh.lengthUnit))
        parts << tr("Angle: ") + valueText(*angle);
    if (const std::optional<SetValue> area =
            measuredValue(PointCloud::Area, points, mesh.lengthUnit))
        parts << tr("Area: ") + valueText(*area);
    readout->setText(parts.join(QStringLiteral(" \u00b7 ")));
}

void MainWindow::chooseSet(int set)
{
    if (!isStoredSet(mesh.pointClouds, set))
        return;
    glWidget->selectedAnnotation = set;
    showPointSets();
    centreOnSet(set);
    glWidget->updateGL();
}

void MainWindow::centreOnSet(int set)
{
    const std::optional<QVector3D> anchor = anchorPoint(mesh.pointClouds[set]);
    if (!anchor)
        return;
    const std::optional<QPoint> shown =
        screenPoint(glWidget->modelViewProjection(), *anchor, glWidget->size());
    if (shown && glWidget->rect().contains(*shown))
        return;
    glWidget->camCenter = glWidget->artefactMatrix.map(*anchor);
}

void MainWindow::editSetText(int set)
{
    if (!isStoredSet(mesh.pointClouds, set))
        return;
    const std::optional<QString> text = dialogs->getMultiLineText(
        this, tr("Annotation"), tr("Please enter annotation text"), mesh.pointClouds[set].text);
    if (!text || text->isEmpty())
        return;
    pointEditing->change(tr("Edit annotation"), [&](PointSetsState &state) {
        editStoredSet(state.sets, set, *text, QColor());
    });
}

void MainWindow::editSetColor(int set)
{
    if (!isStoredSet(mesh.pointClouds, set))
        return;
    const QColor color = dialogs->getColor(mesh.pointClouds[set].color, nullptr, QString());
    if (!color.isValid())
        return;
    pointEditing->change(tr("Edit annotation"), [&](PointSetsState &state) {
        editStoredSet(state.sets, set, state.sets[set].text, color);
    });
}

void MainWindow::deleteSets(const QList<int> &sets)
{
    const QString step = sets.size() == 1 ? tr("Delete annotation") : tr("Delete annotations");
    pointEditing->change(step, [&sets](PointSetsState &state) {
        for (auto set = sets.crbegin(); set != sets.crend(); ++set)
            deleteStoredSet(state.sets, *set);
        state.selectedAnnotation = -1;
    });
}

void MainWindow::exportMeasurements()
{
    const QString proposed =
        basePath.isEmpty() ? QString() : basePath + QStringLiteral("-measurements.csv");
    const QString fileName =
        dialogs->getSaveFileName(this, tr("Export measurements"), proposed,
                                 tr("Table (*.csv);;IIIF / W3C Web Annotations (*.json)"));
    if (fileName.isEmpty())
        return;
    const QList<PointCloud> stored = mesh.pointClouds.mid(0, mesh.pointClouds.size() - 1);
    const QString problem = ::exportMeasurements(fileName, stored, mesh.lengthUnit, meshPath);
    if (!problem.isEmpty()) {
        showError(tr("Unable to export the measurements!") + QLatin1Char('\n') +
                  tr("%1: %2").arg(QDir::toNativeSeparators(fileName), problem));
        return;
    }
    reportWritten(tr("Exported %n measurements and annotations to %1", nullptr, int(stored.size()))
                      .arg(QFileInfo(fileName).fileName()));
}

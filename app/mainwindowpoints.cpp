// SPDX-License-Identifier: GPL-3.0-or-later
// The "Points" and "Annotations" buttons and the measurements. The slots ask their questions; the
// changes themselves are made by points/, each as one step of the point editing's history.
#include "app/mainwindow.h"

#include "app/measurementdock.h"
#include "app/pointediting.h"
#include "mesh/mesh.h"
#include "points/annotationcolor.h"
#include "points/measurement.h"
#include "points/pointbuttons.h"
#include "points/pointsetlist.h"
#include "points/setvalue.h"
#include "scene/labelorder.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QMenuBar>

#include <algorithm>

namespace {

// The text of an annotation, of one line or several; none when the dialog was cancelled or left
// empty.
std::optional<QString> askAnnotationText(Dialogs &dialogs, QWidget *parent, const QString &initial)
{
    std::optional<QString> text =
        dialogs.getMultiLineText(parent, MainWindow::tr("Annotation"),
                                 MainWindow::tr("Please enter annotation text"), initial);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// The colour of an annotation; invalid when the dialog was cancelled.
QColor askAnnotationColor(Dialogs &dialogs, const QColor &initial)
{
    return dialogs.getColor(initial, nullptr, QString());
}

struct AnnotationLabel
{
    QString text;
    QColor color;
};

// The text and then the colour of a new annotation; none when either is cancelled.
std::optional<AnnotationLabel> askAnnotation(Dialogs &dialogs, QWidget *parent,
                                             const QString &initialText, const QColor &initialColor)
{
    const std::optional<QString> text = askAnnotationText(dialogs, parent, initialText);
    if (!text)
        return std::nullopt;
    const QColor color = askAnnotationColor(dialogs, initialColor);
    if (!color.isValid())
        return std::nullopt;
    return AnnotationLabel{*text, color};
}

// How a measurement speaks: each piece translated on its own; the value and its unit go between
// the name and the question.
struct MeasurementTexts
{
    QString title;
    QString name;     // before the value
    QString question; // after the value and its unit in the result
    QString step;     // the undo step that stores it
};

MeasurementTexts measurementTexts(int typeId)
{
    const QString question = MainWindow::tr(". Generate an annotation for this?");
    switch (typeId) {
    case PointCloud::Distance:
        return {MainWindow::tr("Measured length"), MainWindow::tr("Length: "), question,
                MainWindow::tr("Measure distance")};
    case PointCloud::Angle:
        return {MainWindow::tr("Measured angle"), MainWindow::tr("Angle: "), question,
                MainWindow::tr("Measure angle")};
    default:
        return {MainWindow::tr("Measured area"), MainWindow::tr("Area: "), question,
                MainWindow::tr("Measure area")};
    }
}

} // namespace

void MainWindow::setUpPointEditing()
{
    pointEditing = new PointEditing(*glWidget, mesh, this);
    connect(pointEditing, &PointEditing::changed, this, &MainWindow::showPointSets);
    auto *menu = new QMenu(menuBar());
    menu->setObjectName(QStringLiteral("menuEdit"));
    retranslation.add([menu] { menu->setTitle(tr("Edit", "menu")); });
    menu->addAction(pointEditing->undoAction());
    menu->addAction(pointEditing->redoAction());
    menuBar()->insertMenu(ui->menuWerkzeuge->menuAction(), menu);
}

void MainWindow::updatePushButtons()
{
    const QList<PointCloud> &sets = mesh.pointClouds;
    const PointButtons enabled = pointButtons(currentPoints(sets).size(), sets.size());
    ui->pushButton_note->setEnabled(enabled.note);
    ui->pushButton_distance->setEnabled(enabled.distance);
    ui->pushButton_angle->setEnabled(enabled.angle);
    ui->pushButton_area->setEnabled(enabled.area);
    ui->pushButton_reset->setEnabled(enabled.reset);
    ui->pushButton_removeLast->setEnabled(enabled.removeLast);
    ui->pushButton_rearrange->setEnabled(enabled.rearrange);
}

void MainWindow::currentAnnotationChanged()
{
    ui->pushButton_delete->setEnabled(true);
    ui->pushButton_editAnnotation->setEnabled(true);
    measurementDock->showSets(mesh.pointClouds, mesh.lengthUnit, glWidget->selectedAnnotation);
}

void MainWindow::showPointSets()
{
    updatePushButtons();
    const bool selected = isStoredSet(mesh.pointClouds, glWidget->selectedAnnotation);
    ui->pushButton_delete->setEnabled(selected);
    ui->pushButton_editAnnotation->setEnabled(selected);

    measurementDock->showSets(mesh.pointClouds, mesh.lengthUnit, glWidget->selectedAnnotation);
    // The first stored set brings the list into view.
    const qsizetype stored = std::max<qsizetype>(mesh.pointClouds.size() - 1, 0);
    if (listedSets == 0 && stored > 0)
        measurementDock->show();
    listedSets = stored;
    showReadout();
}

QColor MainWindow::newAnnotationColor() const
{
    const QVector3D flat = mesh.flatColor;
    const QColor flatColor =
        QColor::fromRgbF(std::clamp(flat.x(), 0.0f, 1.0f), std::clamp(flat.y(), 0.0f, 1.0f),
                         std::clamp(flat.z(), 0.0f, 1.0f));
    return contrastingColor(glWidget->vertexColors ? typicalColor(mesh.colors, flatColor)
                                                   : flatColor);
}

void MainWindow::on_pushButton_note_clicked()
{
    const std::optional<AnnotationLabel> label =
        askAnnotation(*dialogs, this, QString(), newAnnotationColor());
    if (!label)
        return;
    pointEditing->change(tr("Add annotation"), [&label](PointSetsState &state) {
        finishCurrentSet(state.sets, label->color, PointCloud::Annotation, label->text);
    });
}

void MainWindow::on_pushButton_editAnnotation_clicked()
{
    const int selected = glWidget->selectedAnnotation;
    if (!isStoredSet(mesh.pointClouds, selected))
        return;
    const std::optional<QString> text =
        askAnnotationText(*dialogs, this, mesh.pointClouds[selected].text);
    if (!text)
        return;
    // A cancelled colour keeps the old one; the new text counts all the same.
    const QColor color = askAnnotationColor(*dialogs, mesh.pointClouds[selected].color);
    pointEditing->change(tr("Edit annotation"), [&](PointSetsState &state) {
        editStoredSet(state.sets, selected, *text, color);
    });
}

void MainWindow::on_pushButton_delete_clicked()
{
    pointEditing->change(tr("Delete annotation"), [](PointSetsState &state) {
        deleteStoredSet(state.sets, state.selectedAnnotation);
        state.selectedAnnotation = -1;
    });
}

void MainWindow::on_pushButton_rearrange_clicked()
{
    const QMatrix4x4 mvp = glWidget->modelViewProjection();
    pointEditing->change(tr("Rearrange annotations"), [&mvp](PointSetsState &state) {
        rearrangeStoredSets(state.sets, mvp);
        state.selectedAnnotation = -1;
    });
}

void MainWindow::on_pushButton_removeLast_clicked()
{
    pointEditing->change(tr("Remove last point"),
                         [](PointSetsState &state) { removeLastPoint(state.sets); });
}

void MainWindow::on_pushButton_reset_clicked()
{
    pointEditing->change(tr("Delete all points"),
                         [](PointSetsState &state) { removeAllPoints(state.sets); });
}

void MainWindow::on_pushButton_distance_clicked()
{
    measureCurrentSet(PointCloud::Distance);
}

void MainWindow::on_pushButton_angle_clicked()
{
    measureCurrentSet(PointCloud::Angle);
}

void MainWindow::on_pushButton_area_clicked()
{
    measureCurrentSet(PointCloud::Area);
}

// Shows the measurement of the current set and, when the user wants it, stores it with a text and
// a colour. Any other answer leaves the current set as it was picked.
void MainWindow::measureCurrentSet(int typeId)
{
    const QList<QVector3D> points = currentPoints(mesh.pointClouds);
    const std::optional<Measurement> measured = measure(typeId, points);
    const std::optional<SetValue> shown = measuredValue(typeId, points, mesh.lengthUnit);
    if (!measured || !shown)
        return;
    const MeasurementTexts texts = measurementTexts(typeId);
    // The label keeps the value as it reads now, whatever becomes of the scan's unit later.
    const QString value = texts.name + valueText(*shown);
    const QMessageBox::StandardButton answer = dialogs->information(
        this, texts.title, value + texts.question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const std::optional<AnnotationLabel> label =
        askAnnotation(*dialogs, this, value, newAnnotationColor());
    if (!label)
        return;
    pointEditing->change(texts.step, [&](PointSetsState &state) {
        state.sets.last().points = measured->points;
        finishCurrentSet(state.sets, label->color, typeId, label->text);
    });
}

// The "Points" and "Annotations" buttons, the measurements and the undo history of the point sets.
// The slots ask their questions; the changes themselves are made by points/.
#include "app/mainwindow.h"

#include "mesh/mesh.h"
#include "points/measurement.h"
#include "points/pointbuttons.h"
#include "points/pointsetlist.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QMenuBar>
#include <QMouseEvent>

namespace {

// The text of an annotation; none when the dialog was cancelled or left empty.
std::optional<QString> askAnnotationText(Dialogs &dialogs, QWidget *parent, const QString &initial)
{
    std::optional<QString> text =
        dialogs.getText(parent, MainWindow::tr("Annotation"),
                        MainWindow::tr("Please enter annotation text"), initial);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// The colour of an annotation; invalid when the dialog was cancelled.
QColor askAnnotationColor(Dialogs &dialogs)
{
    return dialogs.getColor(Qt::white, nullptr, QString());
}

struct AnnotationLabel
{
    QString text;
    QColor color;
};

// The text and then the colour of a new annotation; none when either is cancelled.
std::optional<AnnotationLabel> askAnnotation(Dialogs &dialogs, QWidget *parent,
                                             const QString &initialText)
{
    const std::optional<QString> text = askAnnotationText(dialogs, parent, initialText);
    if (!text)
        return std::nullopt;
    const QColor color = askAnnotationColor(dialogs);
    if (!color.isValid())
        return std::nullopt;
    return AnnotationLabel{*text, color};
}

// How a measurement speaks: each piece translated on its own, the value goes between them.
struct MeasurementTexts
{
    QString title;
    QString name;     // before the value
    QString question; // after the value in the result
    QString unit;     // after the value in the annotation
    QString step;     // the undo step that stores it
};

MeasurementTexts measurementTexts(int typeId)
{
    switch (typeId) {
    case PointCloud::Distance:
        return {MainWindow::tr("Measured length"), MainWindow::tr("Length: "),
                MainWindow::tr(" mm. Generate an annotation for this?"), MainWindow::tr(" mm"),
                MainWindow::tr("Measure distance")};
    case PointCloud::Angle:
        return {MainWindow::tr("Measured angle"), MainWindow::tr("Angle: "),
                MainWindow::tr(" degrees. Generate an annotation for this?"),
                MainWindow::tr(" degrees"), MainWindow::tr("Measure angle")};
    default:
        return {MainWindow::tr("Measured area"), MainWindow::tr("Area: "),
                MainWindow::tr(" square centimeters. Generate an annotation for this?"),
                MainWindow::tr(" square centimeters"), MainWindow::tr("Measure area")};
    }
}

} // namespace

void MainWindow::setUpPointEditing()
{
    connect(glWidget, &GLWidget::pointAdded, this, &MainWindow::recordAddedPoint);
    connect(glWidget, &GLWidget::pointsDragged, this, &MainWindow::recordDraggedPoints);
    glWidget->installEventFilter(this);

    QAction *undo = pointSetsHistory.stack().createUndoAction(this, tr("Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = pointSetsHistory.stack().createRedoAction(this, tr("Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts(QKeySequence::Redo);
    auto *menu = new QMenu(tr("Edit"), menuBar());
    menu->setObjectName(QStringLiteral("menuEdit"));
    menu->addAction(undo);
    menu->addAction(redo);
    menuBar()->insertMenu(ui->menuWerkzeuge->menuAction(), menu);
}

void MainWindow::updatePushButtons()
{
    const QList<PointCloud> &sets = theMesh->pointClouds;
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
}

PointSetsState MainWindow::pointSetsState() const
{
    return {theMesh->pointClouds, glWidget->selectedAnnotation};
}

void MainWindow::setPointSets(const PointSetsState &state)
{
    theMesh->pointClouds = state.sets;
    glWidget->selectedAnnotation = state.selectedAnnotation;
    updatePushButtons();
    const bool selected = isStoredSet(state.sets, state.selectedAnnotation);
    ui->pushButton_delete->setEnabled(selected);
    ui->pushButton_editAnnotation->setEnabled(selected);
}

// Every command's change goes through here, so that each one can be undone.
void MainWindow::changePointSets(const QString &text,
                                 const std::function<void(PointSetsState &)> &change)
{
    const PointSetsState before = pointSetsState();
    PointSetsState after = before;
    change(after);
    setPointSets(after);
    pointSetsHistory.record(text, before, after);
    glWidget->updateGL();
}

void MainWindow::restorePointSets(const PointSetsState &state)
{
    // A drag under way would move a point of sets that are gone.
    glWidget->draggedPoint = -1;
    dragStart.reset();
    setPointSets(state);
    glWidget->updateGL();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The view handles double clicks as presses.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == glWidget && press &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        dragStart = pointSetsState();
    return QMainWindow::eventFilter(watched, event);
}

// The view has appended a point to the current set and painted it.
void MainWindow::recordAddedPoint()
{
    PointSetsState before = pointSetsState();
    removeLastPoint(before.sets);
    pointSetsHistory.record(tr("Add point"), before, pointSetsState());
    updatePushButtons();
}

// The view has moved points of the current set with a left drag and painted them.
void MainWindow::recordDraggedPoints()
{
    if (dragStart)
        pointSetsHistory.record(tr("Move point"), *std::exchange(dragStart, std::nullopt),
                                pointSetsState());
}

void MainWindow::on_pushButton_note_clicked()
{
    const std::optional<AnnotationLabel> label = askAnnotation(*dialogs, this, QString());
    if (!label)
        return;
    changePointSets(tr("Add annotation"), [&label](PointSetsState &state) {
        finishCurrentSet(state.sets, label->color, PointCloud::Annotation, label->text);
    });
}

void MainWindow::on_pushButton_editAnnotation_clicked()
{
    const int selected = glWidget->selectedAnnotation;
    if (!isStoredSet(theMesh->pointClouds, selected))
        return;
    const std::optional<QString> text =
        askAnnotationText(*dialogs, this, theMesh->pointClouds[selected].text);
    if (!text)
        return;
    // A cancelled colour keeps the old one; the new text counts all the same.
    const QColor color = askAnnotationColor(*dialogs);
    changePointSets(tr("Edit annotation"), [&](PointSetsState &state) {
        editStoredSet(state.sets, selected, *text, color);
    });
}

void MainWindow::on_pushButton_delete_clicked()
{
    changePointSets(tr("Delete annotation"), [](PointSetsState &state) {
        deleteStoredSet(state.sets, state.selectedAnnotation);
        state.selectedAnnotation = -1;
    });
}

void MainWindow::on_pushButton_rearrange_clicked()
{
    const QMatrix4x4 mvp = glWidget->modelViewProjection();
    changePointSets(tr("Rearrange annotations"), [&mvp](PointSetsState &state) {
        rearrangeStoredSets(state.sets, mvp);
        state.selectedAnnotation = -1;
    });
}

void MainWindow::on_pushButton_removeLast_clicked()
{
    changePointSets(tr("Remove last point"),
                    [](PointSetsState &state) { removeLastPoint(state.sets); });
}

void MainWindow::on_pushButton_reset_clicked()
{
    changePointSets(tr("Delete all points"),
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
    const std::optional<Measurement> measured =
        measure(typeId, currentPoints(theMesh->pointClouds));
    if (!measured)
        return;
    const MeasurementTexts texts = measurementTexts(typeId);
    const QString value = formatMeasure(measured->value);
    const QMessageBox::StandardButton answer = dialogs->information(
        this, texts.title, texts.name + value + texts.question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const std::optional<AnnotationLabel> label =
        askAnnotation(*dialogs, this, texts.name + value + texts.unit);
    if (!label)
        return;
    changePointSets(texts.step, [&](PointSetsState &state) {
        state.sets.last().points = measured->points;
        finishCurrentSet(state.sets, label->color, typeId, label->text);
    });
}

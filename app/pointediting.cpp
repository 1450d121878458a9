// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pointediting.h"

#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "view/glwidget.h"

#include <QAction>
#include <QMouseEvent>
#include <QUndoStack>

#include <utility>

PointEditing::PointEditing(GLWidget &shownView, Mesh &editedMesh, QObject *parent)
    : QObject(parent)
    , view(shownView)
    , mesh(editedMesh)
    , undo(new QAction(this))
    , redo(new QAction(this))
{
    // Actions of our own rather than the stack's, whose word for the step is fixed when made.
    QUndoStack &stack = history.stack();
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    undo->setEnabled(stack.canUndo());
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, this, &PointEditing::showStepTexts);
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts(QKeySequence::Redo);
    redo->setEnabled(stack.canRedo());
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, this, &PointEditing::showStepTexts);
    showStepTexts();
    connect(&view, &GLWidget::pointAdded, this, &PointEditing::recordAddedPoint);
    connect(&view, &GLWidget::pointsDragged, this, &PointEditing::recordDraggedPoints);
    view.installEventFilter(this);
}

void PointEditing::showStepTexts()
{
    QUndoStack &stack = history.stack();
    undo->setText(stack.canUndo() ? tr("Undo %1").arg(stack.undoText()) : tr("Undo"));
    redo->setText(stack.canRedo() ? tr("Redo %1").arg(stack.redoText()) : tr("Redo"));
}

bool PointEditing::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showStepTexts();
    return QObject::event(event);
}

PointSetsState PointEditing::state() const
{
    return {mesh.pointClouds, view.selectedAnnotation};
}

void PointEditing::setState(const PointSetsState &state)
{
    mesh.pointClouds = state.sets;
    view.selectedAnnotation = state.selectedAnnotation;
    emit changed();
}

void PointEditing::change(const QString &text, const std::function<void(PointSetsState &)> &change)
{
    const PointSetsState before = state();
    PointSetsState after = before;
    change(after);
    setState(after);
    history.record(text, before, after);
    view.updateGL();
}

void PointEditing::clear()
{
    history.clear();
}

void PointEditing::restore(const PointSetsState &state)
{
    // A drag under way would move a point of sets that are gone.
    view.draggedPoint = -1;
    dragStart.reset();
    setState(state);
    view.updateGL();
}

bool PointEditing::eventFilter(QObject *watched, QEvent *event)
{
    // The view handles double clicks as presses.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == &view && press && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        dragStart = state();
    return QObject::eventFilter(watched, event);
}

// The view has appended a point to the current set and painted it.
void PointEditing::recordAddedPoint()
{
    PointSetsState before = state();
    removeLastPoint(before.sets);
    history.record(tr("Add point"), before, state());
    emit changed();
}

// The view has moved points of the current set with a left drag and painted them.
void PointEditing::recordDraggedPoints()
{
    if (dragStart)
        history.record(tr("Move point"), *std::exchange(dragStart, std::nullopt), state());
}

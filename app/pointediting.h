// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "points/pointsetshistory.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class GLWidget;
class Mesh;
class QAction;

// Changes to the point sets as undoable steps: the commands' changes, and those the view makes
// on its own (a point added by a click, points dragged), which it reports after the fact. For
// those it keeps the sets as the left button found them, so that a whole drag is one step. Owns
// the history and its Undo and Redo actions.
class PointEditing : public QObject
{
    Q_OBJECT

public:
    PointEditing(GLWidget &view, Mesh &mesh, QObject *parent);

    QAction *undoAction() const { return undo; }
    QAction *redoAction() const { return redo; }

    PointSetsState state() const;
    // Makes `state` the present one without a step (a new mesh, settings read).
    void setState(const PointSetsState &state);
    // Applies `change` to the present state as one step named `text`, and repaints.
    void change(const QString &text, const std::function<void(PointSetsState &)> &change);
    // Forgets every step: those of another mesh would restore its sets on this one.
    void clear();

signals:
    // The sets or the selection changed (not while a point is dragged).
    void changed();

protected:
    bool event(QEvent *event) override; // a change of language reaches the window's children
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recordAddedPoint();
    void recordDraggedPoints();
    void restore(const PointSetsState &state);
    // "Undo" and "Redo" with the name of the step they take back or make again.
    void showStepTexts();

    GLWidget &view;
    Mesh &mesh;
    PointSetsHistory history{[this](const PointSetsState &s) { restore(s); }};
    // The point sets as the last left press reached the view, before the view moved any of them.
    std::optional<PointSetsState> dragStart;
    QAction *undo;
    QAction *redo;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/pointcloud.h"

#include <QList>
#include <QString>
#include <QUndoStack>

#include <functional>

// The point sets together with the selected label: what an undo step restores.
struct PointSetsState
{
    QList<PointCloud> sets;
    int selectedAnnotation = -1; // index of the selected stored set, -1 for none
};

// Undo and redo of the changes to the point sets. A step holds the whole state before and after
// one change; QList's implicit sharing makes these copies cheap.
class PointSetsHistory
{
public:
    // `restoreState` makes a state the present one again, for undo and redo.
    explicit PointSetsHistory(std::function<void(const PointSetsState &)> restoreState);

    // Records a change already made, from `before` to `after`, as one step named `text`. A change
    // that leaves the sets as they were (the selection alone, say) is no step.
    void record(const QString &text, const PointSetsState &before, const PointSetsState &after);
    // Forgets every step.
    void clear();

    QUndoStack &stack() { return steps; }

private:
    std::function<void(const PointSetsState &)> restore;
    QUndoStack steps;
};

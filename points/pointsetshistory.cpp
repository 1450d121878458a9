// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/pointsetshistory.h"

#include <QUndoCommand>

#include <utility>

namespace {

class PointSetsStep : public QUndoCommand
{
public:
    PointSetsStep(const QString &text, const PointSetsState &from, const PointSetsState &to,
                  const std::function<void(const PointSetsState &)> &restoreState)
        : QUndoCommand(text)
        , before(from)
        , after(to)
        , restore(restoreState)
    {}

    void undo() override { restore(before); }
    void redo() override
    {
        // The stack redoes a step as it takes it; the change it records is made already.
        if (recorded)
            restore(after);
        recorded = true;
    }

private:
    const PointSetsState before;
    const PointSetsState after;
    const std::function<void(const PointSetsState &)> restore;
    bool recorded = false;
};

} // namespace

PointSetsHistory::PointSetsHistory(std::function<void(const PointSetsState &)> restoreState)
    : restore(std::move(restoreState))
{}

void PointSetsHistory::record(const QString &text, const PointSetsState &before,
                              const PointSetsState &after)
{
    if (before.sets != after.sets)
        steps.push(new PointSetsStep(text, before, after, restore));
}

void PointSetsHistory::clear()
{
    steps.clear();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

// Renumbers the vertices a run of triangle corners uses as 0, 1, 2, ... in the order of their
// numbers in the whole mesh, so that a library can work on them alone. Marks in a bit set over
// the run's range of vertex numbers, counted once per 64, find each new number: no memory of the
// size of the whole mesh, however many runs are renumbered with one object.
class VertexCompaction
{
public:
    // Renumbers `count` corners; afterwards corners() holds their new numbers in the same order
    // and vertices() the old number of each new one.
    void compact(const int *corners, qsizetype count);

    const std::vector<unsigned> &corners() const { return renumbered; }
    const std::vector<int> &vertices() const { return used; }

private:
    std::vector<quint64> marks;  // bit v - lowest of the vertices in the run
    std::vector<unsigned> below; // per word of marks, how many marked bits come before it
    std::vector<unsigned> renumbered;
    std::vector<int> used;
};

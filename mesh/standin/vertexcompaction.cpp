// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/standin/vertexcompaction.h"

#include <QtAlgorithms>

#include <algorithm>

// Counting bits is one instruction on most processors of this century, but not on the first
// 64-bit ones, which the compiler targets: the loader picks the version the processor can run.
// ThreadSanitizer is not yet running when the loader picks, so its builds keep one version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("popcnt", "default")))
#endif
void VertexCompaction::compact(const int *corners, qsizetype count)
{
    renumbered.resize(size_t(count));
    used.clear();
    if (count == 0)
        return;
    const auto [lowest, highest] = std::minmax_element(corners, corners + count);
    const int first = *lowest;
    const size_t words = size_t(qint64(*highest) - first) / 64 + 1;
    marks.assign(words, 0);
    for (qsizetype i = 0; i < count; ++i) {
        const size_t bit = size_t(corners[i] - first);
        marks[bit / 64] |= quint64(1) << (bit % 64);
    }
    below.resize(words);
    unsigned marked = 0;
    for (size_t w = 0; w < words; ++w) {
        below[w] = marked;
        marked += unsigned(qPopulationCount(marks[w]));
    }
    // Lowest bit first: the new numbers follow the old ones' order.
    used.reserve(marked);
    for (size_t w = 0; w < words; ++w) {
        for (quint64 bits = marks[w]; bits != 0; bits &= bits - 1)
            used.push_back(first + int(w * 64 + size_t(qCountTrailingZeroBits(bits))));
    }
    for (qsizetype i = 0; i < count; ++i) {
        const size_t bit = size_t(corners[i] - first);
        const quint64 before = marks[bit / 64] & ((quint64(1) << (bit % 64)) - 1);
        renumbered[size_t(i)] = below[bit / 64] + unsigned(qPopulationCount(before));
    }
}

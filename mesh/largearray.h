// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <algorithm>
#include <memory>

// Fresh memory is expensive to touch on virtual machines; transparent huge pages cut the number
// of page faults by a factor of 512. This asks for them on the page-aligned inside of a range.
void adviseHugePages(void *data, size_t bytes);

// Resizes `list` to exactly `count` elements in one allocation, asking for huge pages before the
// memory is first touched. Earlier contents are dropped.
template <typename T> void allocateLarge(QList<T> &list, qsizetype count)
{
    list = QList<T>();
    list.reserve(count);
    adviseHugePages(list.data(), size_t(count) * sizeof(T));
    list.resize(count);
}

// An array of `count` elements left uninitialised, for data written whole right away: a zero fill
// would touch every fresh page one more time, on one thread. Asks for huge pages as
// allocateLarge() does.
template <typename T> std::unique_ptr<T[]> allocateUninitialised(qsizetype count)
{
    std::unique_ptr<T[]> array(new T[size_t(count)]);
    adviseHugePages(array.get(), size_t(count) * sizeof(T));
    return array;
}

// Resizes `list` to `count` elements, keeping its contents; a first allocation asks for huge
// pages as allocateLarge() does.
template <typename T> void growLarge(QList<T> &list, qsizetype count)
{
    if (list.isEmpty())
        allocateLarge(list, count);
    else
        list.resize(count);
}

// How many records to make room for when `done` are read and at most `most` may come, where the
// file's size is unknown: the room doubles as records come, from a small start.
inline qint64 doubledRoom(qint64 done, qint64 most)
{
    return std::min(most, std::max<qint64>(2 * done, 1024));
}

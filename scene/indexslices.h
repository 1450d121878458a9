// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// One draw call's run of a triangle index list. A software rasteriser queues the triangles of a
// call whole, so large meshes are drawn in slices, at most two of them under way at once. Index
// lists of scans pass 2^31 bytes and, beyond 700 million triangles, 2^31 entries: counting goes in
// 64 bits, and only a slice's own count in the 32 bits a draw call takes.
struct IndexSlice
{
    qsizetype first = 0; // entry of the list the slice starts at
    int count = 0;       // entries, a multiple of three

    qint64 byteOffset() const { return qint64(first) * qint64(sizeof(quint32)); }
};

// The slice that starts at entry `first` of a list of `indexCount` entries, with at most
// `sliceTriangles` triangles; empty (count 0) at or past the end.
IndexSlice indexSliceAt(qsizetype first, qsizetype indexCount, int sliceTriangles);

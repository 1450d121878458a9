// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/finitetriangles.h"

#include "mesh/finitepoint.h"

#include <algorithm>

qsizetype dropNonFiniteTriangles(MeshGeometry &geometry)
{
    const QList<QVector3D> &vertices = geometry.vertices;
    if (std::all_of(vertices.cbegin(), vertices.cend(), isFinitePoint))
        return 0;
    QList<int> &indices = geometry.indices;
    QList<MaterialRange> ranges = geometry.materialRanges;
    if (ranges.isEmpty())
        ranges.append({0, int(indices.size() / 3), 0});
    int *kept = indices.data();
    for (MaterialRange &range : ranges) {
        const int *t = indices.constData() + 3 * qsizetype(range.firstTriangle);
        const int *end = t + 3 * qsizetype(range.triangleCount);
        range.firstTriangle = int((kept - indices.constData()) / 3);
        for (; t != end; t += 3) {
            if (isFinitePoint(vertices[t[0]]) && isFinitePoint(vertices[t[1]]) &&
                isFinitePoint(vertices[t[2]])) {
                std::copy(t, t + 3, kept);
                kept += 3;
            }
        }
        range.triangleCount = int((kept - indices.constData()) / 3) - range.firstTriangle;
    }
    const qsizetype skipped = (indices.constData() + indices.size() - kept) / 3;
    indices.resize(kept - indices.constData());
    if (!geometry.materialRanges.isEmpty()) {
        ranges.removeIf([](const MaterialRange &range) { return range.triangleCount == 0; });
        geometry.materialRanges = ranges;
    }
    return skipped;
}

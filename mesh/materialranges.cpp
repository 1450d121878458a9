// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/materialranges.h"

#include "mesh/largearray.h"

#include <algorithm>

void groupTrianglesByMaterial(MeshGeometry &geometry)
{
    QList<MaterialRange> &ranges = geometry.materialRanges;
    ranges.removeIf([](const MaterialRange &range) { return range.triangleCount == 0; });
    // Per material: its triangles and, once known, where its range begins.
    QList<qsizetype> triangles(geometry.materials.size(), 0);
    QList<int> order; // the materials as they first occur
    for (const MaterialRange &range : std::as_const(ranges)) {
        if (triangles[range.material] == 0)
            order.append(range.material);
        triangles[range.material] += range.triangleCount;
    }
    QList<MaterialRange> grouped;
    QList<qsizetype> next(geometry.materials.size(), 0); // the next triangle of each material
    int first = 0;
    for (const int material : std::as_const(order)) {
        grouped.append({first, int(triangles[material]), material});
        next[material] = first;
        first += int(triangles[material]);
    }
    if (grouped.size() < ranges.size()) {
        QList<int> indices;
        allocateLarge(indices, geometry.indices.size());
        for (const MaterialRange &range : std::as_const(ranges)) {
            const qsizetype corners = 3 * qsizetype(range.triangleCount);
            std::copy_n(geometry.indices.constData() + 3 * qsizetype(range.firstTriangle), corners,
                        indices.data() + 3 * next[range.material]);
            next[range.material] += range.triangleCount;
        }
        geometry.indices = std::move(indices);
    }
    ranges = grouped;
}

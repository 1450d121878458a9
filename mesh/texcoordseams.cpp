// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/texcoordseams.h"

#include <QHash>
#include <QPair>

#include <cstring>

namespace {

quint32 bitsOf(float value)
{
    quint32 bits;
    value = value == 0 ? 0.0f : value; // -0 is 0
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void splitAtTexCoordSeams(MeshGeometry &geometry, const QList<QVector2D> &cornerTexCoords)
{
    const qsizetype vertexCount = geometry.vertices.size();
    QList<QVector2D> texCoords(vertexCount);
    QList<bool> assigned(vertexCount, false);
    QHash<QPair<quint64, quint32>, int> splits;
    QList<int> splitOrigins;
    for (qsizetype corner = 0; corner < geometry.indices.size(); ++corner) {
        int &vertex = geometry.indices[corner];
        const QVector2D &uv = cornerTexCoords[corner];
        if (!assigned[vertex]) {
            assigned[vertex] = true;
            texCoords[vertex] = uv;
            continue;
        }
        if (bitsOf(texCoords[vertex].x()) == bitsOf(uv.x()) &&
            bitsOf(texCoords[vertex].y()) == bitsOf(uv.y()))
            continue;
        const QPair<quint64, quint32> key(quint64(vertex) << 32 | bitsOf(uv.x()), bitsOf(uv.y()));
        auto found = splits.find(key);
        if (found == splits.end()) {
            found = splits.insert(key, int(vertexCount + splitOrigins.size()));
            splitOrigins << vertex;
            texCoords << uv;
        }
        vertex = found.value();
    }
    if (!splitOrigins.isEmpty()) {
        geometry.positionIds.resize(vertexCount);
        for (qsizetype v = 0; v < vertexCount; ++v)
            geometry.positionIds[v] = int(v);
        for (const int origin : std::as_const(splitOrigins)) {
            geometry.positionIds << origin;
            geometry.vertices << geometry.vertices[origin];
            geometry.colors << geometry.colors[origin];
        }
    }
    geometry.texCoords = std::move(texCoords);
}

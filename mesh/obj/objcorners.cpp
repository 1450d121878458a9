// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objcorners.h"

#include "mesh/largearray.h"

int ObjCorners::vertexFor(int position, int texCoord)
{
    int &assigned = texCoordOf[position];
    if (assigned == texCoord)
        return position;
    if (assigned == unused) {
        assigned = texCoord;
        return position;
    }
    const quint64 key = quint64(quint32(position)) << 32 | quint32(texCoord + 1);
    const auto found = splitVertices.constFind(key);
    if (found != splitVertices.cend())
        return -1 - found.value();
    const int split = int(splitPositions.size());
    splitVertices.insert(key, split);
    splitPositions.append(position);
    splitTexCoords.append(texCoord);
    return -1 - split;
}

void ObjCorners::polygon(const int *positions, const int *texCoords, qsizetype count)
{
    int first = vertexFor(positions[0], texCoords[0]);
    int previous = vertexFor(positions[1], texCoords[1]);
    for (qsizetype i = 2; i < count; ++i) {
        const int current = vertexFor(positions[i], texCoords[i]);
        indices << first << previous << current;
        previous = current;
    }
    for (qsizetype i = 0; i < count; ++i)
        anyTexCoord |= texCoords[i] != noTexCoord;
}

QList<int> ObjCorners::finish(qsizetype positionCount, const QList<QVector2D> &texCoordList,
                              QList<int> &finalIndices, QList<QVector2D> &texCoords,
                              QList<int> &positionIds)
{
    const int splitBase = int(positionCount);
    for (int &index : indices) {
        if (index < 0)
            index = splitBase - 1 - index;
    }
    finalIndices = std::move(indices);
    const qsizetype vertexCount = positionCount + splitPositions.size();
    if (anyTexCoord) {
        const auto coordinates = [&](int t) { return t >= 0 ? texCoordList[t] : QVector2D(); };
        allocateLarge(texCoords, vertexCount);
        for (qsizetype v = 0; v < positionCount; ++v)
            texCoords[v] = coordinates(texCoordOf[v]);
        for (qsizetype s = 0; s < splitPositions.size(); ++s)
            texCoords[splitBase + s] = coordinates(splitTexCoords[s]);
    }
    if (!splitPositions.isEmpty()) {
        allocateLarge(positionIds, vertexCount);
        for (qsizetype v = 0; v < positionCount; ++v)
            positionIds[v] = int(v);
        std::copy(splitPositions.cbegin(), splitPositions.cend(), positionIds.begin() + splitBase);
    }
    texCoordOf = QList<int>();
    splitVertices.clear();
    return std::exchange(splitPositions, {});
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QVector2D>
#include <QVector3D>

// Turns the corners of OBJ faces, each a position and perhaps texture coordinates, into vertices
// and triangles. A position becomes the vertex of the same number, with the texture coordinates
// its first corner has; a later corner at that position with other texture coordinates (on a
// seam) becomes a vertex of its own, once per pair. So a file without seams gets exactly its
// positions as vertices, and no table of corner pairs is built.
class ObjCorners
{
public:
    static constexpr int noTexCoord = -1;

    // Positions were added; corners may refer to them from now on.
    void addPositions(qsizetype count) { texCoordOf.insert(texCoordOf.size(), count, unused); }
    // A face of `count` corners, each a position and texture coordinates (or noTexCoord), which
    // the caller checked. Polygons become fans (0, i, i + 1).
    void polygon(const int *positions, const int *texCoords, qsizetype count);
    qsizetype triangleCount() const { return indices.size() / 3; }

    // Whether any corner had texture coordinates.
    bool hasTexCoords() const { return anyTexCoord; }

    // The vertices: positions first (their number given), then the split ones. Fills the indices,
    // the texture coordinates per vertex (when any corner had some; from `texCoordList`) and the
    // vertices' position numbers (when any were split); returns the split vertices' positions.
    QList<int> finish(qsizetype positionCount, const QList<QVector2D> &texCoordList,
                      QList<int> &finalIndices, QList<QVector2D> &texCoords,
                      QList<int> &positionIds);

private:
    static constexpr int unused = -2;

    int vertexFor(int position, int texCoord);

    QList<int> indices;    // split vertices as -1 - their number among the split ones
    QList<int> texCoordOf; // per position: the texture coordinates of its vertex, or unused
    QHash<quint64, int> splitVertices; // (position, texture coordinates) to split number
    QList<int> splitPositions;
    QList<int> splitTexCoords;
    bool anyTexCoord = false;
};

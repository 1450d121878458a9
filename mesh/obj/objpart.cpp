// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objpart.h"

#include "mesh/largearray.h"

#include <algorithm>

bool ObjPart::vertex(const float *values, int count)
{
    return vertices.addPosition(values, count);
}

bool ObjPart::texCoord(const QVector2D &coordinates)
{
    return vertices.addTexCoord(coordinates);
}

void ObjPart::normal(const QVector3D &normal)
{
    vertices.addNormal(normal);
}

void ObjPart::expect(qint64 bytes)
{
    // As many bytes as the text: more than most files' faces take, so that the faces are not
    // copied as they grow.
    faces.reserve(size_t(bytes) / sizeof(int));
    adviseHugePages(faces.data(), faces.capacity() * sizeof(int));
}

void ObjPart::face(const int *positions, const int *texCoords, qsizetype count)
{
    vertices.faceCame();
    const size_t at = faces.size();
    const Run run{at, int(count), int(vertices.positionCount()), int(vertices.texCoordCount())};
    if (runs.empty() || runs.back().corners != run.corners ||
        runs.back().positionsBefore != run.positionsBefore ||
        runs.back().texCoordsBefore != run.texCoordsBefore)
        runs.push_back(run);
    faces.resize(at + 2 * size_t(count));
    int *record = faces.data() + at;
    std::copy(texCoords, texCoords + count, std::copy(positions, positions + count, record));
}

void ObjPart::resolve(qsizetype positionsBefore, qsizetype texCoordsBefore)
{
    forEachFace([&](int *positions, const Run &run) {
        int *texCoords = positions + run.corners;
        if (!resolveCorners(positions, texCoords, run.corners,
                            positionsBefore + run.positionsBefore,
                            texCoordsBefore + run.texCoordsBefore, positions, texCoords))
            positions[0] = -1;
    });
}

void ObjPart::materialLibrary(const QString &names)
{
    events.append({qsizetype(faces.size()), true, names, 0});
}

void ObjPart::useMaterial(const QString &name, int lineNumber)
{
    events.append({qsizetype(faces.size()), false, name, lineNumber});
}

void ObjPart::lineOrPoint(bool line)
{
    ++(line ? lines : points);
}

void ObjPart::unknown(const QByteArray &keyword, int lineNumber, int column)
{
    if (unknownStatements++ > 0)
        return;
    firstUnknown = keyword;
    firstUnknownLine = lineNumber;
    firstUnknownColumn = column;
}

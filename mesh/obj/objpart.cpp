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
    faces.resize(at + 3 + 2 * size_t(count));
    int *record = faces.data() + at;
    record[0] = int(count);
    record[1] = int(vertices.positionCount());
    record[2] = int(vertices.texCoordCount());
    std::copy(texCoords, texCoords + count, std::copy(positions, positions + count, record + 3));
}

void ObjPart::resolve(qsizetype positionsBefore, qsizetype texCoordsBefore)
{
    for (size_t at = 0; at < faces.size();) {
        int *record = faces.data() + at;
        const int count = record[0];
        int *positions = record + 3, *texCoords = positions + count;
        record[1] = resolveCorners(positions, texCoords, count, positionsBefore + record[1],
                                   texCoordsBefore + record[2], positions, texCoords);
        at += 3 + 2 * size_t(count);
    }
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

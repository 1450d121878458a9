// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objpart.h"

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

void ObjPart::face(const int *positions, const int *texCoords, qsizetype count)
{
    vertices.faceCame();
    faces.push_back(int(count));
    faces.push_back(int(vertices.positionCount()));
    faces.push_back(int(vertices.texCoordCount()));
    faces.insert(faces.end(), positions, positions + count);
    faces.insert(faces.end(), texCoords, texCoords + count);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objvertices.h"

#include <climits>

bool ObjVertices::addPosition(const float *values, int count)
{
    if (positions.size() == INT_MAX)
        return false;
    positions.append(QVector3D(values[0], values[1], values[2]));
    if (count == 6) {
        if (colours.isEmpty())
            colours = QList<QVector3D>(positions.size() - 1, QVector3D(1, 1, 1));
        colours.append(QVector3D(values[3], values[4], values[5]));
    } else if (!colours.isEmpty()) {
        colours.append(QVector3D(1, 1, 1));
    }
    return true;
}

bool ObjVertices::addTexCoord(const QVector2D &coordinates)
{
    if (texCoords.size() == INT_MAX)
        return false;
    texCoords.append(coordinates);
    return true;
}

void ObjVertices::addNormal(const QVector3D &normal)
{
    if (!faceSeen)
        normals.append(normal);
}

void ObjVertices::faceCame()
{
    if (!faceSeen) {
        faceSeen = true;
        normals = QList<QVector3D>();
    }
}

void ObjVertices::append(ObjVertices &&later)
{
    if (!later.colours.isEmpty() && colours.isEmpty())
        colours = QList<QVector3D>(positions.size(), QVector3D(1, 1, 1));
    if (!colours.isEmpty())
        colours.append(later.colours.isEmpty()
                           ? QList<QVector3D>(later.positions.size(), QVector3D(1, 1, 1))
                           : later.colours);
    positions.append(later.positions);
    texCoords.append(later.texCoords);
    if (!faceSeen)
        normals.append(later.normals);
    if (later.faceSeen)
        faceCame();
    later = ObjVertices();
}

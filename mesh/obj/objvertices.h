// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVector2D>
#include <QVector3D>

// The positions, colours, texture coordinates and normals of an OBJ file or of a part of it, in
// file order.
class ObjVertices
{
public:
    // False when no more fit.
    bool addPosition(const float *values, int count);
    bool addTexCoord(const QVector2D &coordinates);
    // Normals are kept only while no face came: a point cloud's.
    void addNormal(const QVector3D &normal);
    void faceCame();
    // Those of the part after this one.
    void append(ObjVertices &&later);

    qsizetype positionCount() const { return positions.size(); }
    qsizetype texCoordCount() const { return texCoords.size(); }

    QList<QVector3D> positions;
    QList<QVector3D> colours; // empty until a vertex has a colour
    QList<QVector2D> texCoords;
    QList<QVector3D> normals;
    bool faceSeen = false;
};

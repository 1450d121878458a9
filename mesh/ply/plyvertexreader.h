// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"
#include "mesh/ply/plyfault.h"
#include "mesh/ply/plyheader.h"

#include <QList>
#include <QString>

class FileStream;

// Reads the "vertex" element: positions from "x", "y" and "z", colours from "red", "green" and
// "blue", whatever their order and types; when asked to, texture coordinates from "s" and "t"
// (or "u" and "v", or "texture_u" and "texture_v") and normals from "nx", "ny" and "nz".
// Vertices without colour properties are black.
class PlyVertexReader
{
public:
    // Empty when the element can be read, else why not.
    QString prepare(const PlyElement &vertexElement, bool withNormals = false,
                    bool withTexCoords = false);
    bool hasTexCoords() const { return texCoords; }
    // Reads the element's records from the stream into the vertices, colours, normals (when
    // asked for and present) and texture coordinates (when present, as (u, v, 0)).
    QString read(FileStream &stream, PlyFormat format, MeshGeometry &geometry,
                 QList<QVector3D> &texCoordLists) const;

private:
    // What one property of a record feeds.
    struct Target
    {
        int component = -1;      // 0 to 2 position x, y, z, 3 to 5 colour red, green, blue, 6 and
                                 // 7 texture coordinates, 9 to 11 normal, -1 none
        double divisor = 1;      // integer colours are fractions of their type's maximum
        bool byteColour = false; // uchar: from a table
    };

    // How many records the vertex lists make room for, `done` being read.
    qint64 recordRoom(const FileStream &stream, PlyFormat format, qint64 done) const;
    // Both read the records from position.record up to `records`, property by property or, when
    // records have a fixed size, column by column; position.record ends where they stopped.
    // `lists` are the positions, colours, texture coordinates and normals.
    template <typename Source>
    bool readRecords(Source &source, qint64 records, QList<QVector3D> **lists,
                     PlyPosition &position) const;
    template <bool BigEndian>
    bool readFixedRecords(FileStream &stream, qint64 records, QList<QVector3D> **lists,
                          PlyPosition &position) const;

    const PlyElement *element = nullptr;
    QList<Target> targets; // one per property
    bool texCoords = false;
    bool normals = false;
};

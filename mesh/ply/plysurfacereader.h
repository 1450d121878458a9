// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/ply/plyfault.h"
#include "mesh/ply/plyheader.h"

#include <QList>
#include <QString>
#include <QVector2D>

class FileStream;
class PlyTriangleSink;

// Reads the triangles of a "face" element, whose list "vertex_indices" (or "vertex_index")
// holds one polygon per record, or of a "tristrips" element, whose list "vertex_indices" holds
// triangle strips. A face's list "texcoord" holds texture coordinates, u and v for each corner.
// Every other property of the element is read past.
class PlySurfaceReader
{
public:
    enum class Kind
    {
        Faces,
        Strips
    };

    PlySurfaceReader(const PlyElement &surface, Kind surfaceKind);

    // Without a corner list the element holds no triangles.
    bool hasCorners() const { return cornerList >= 0; }
    bool hasTexCoords() const { return texCoordList >= 0; }
    // Where the texture coordinates of the triangles' corners go, three per triangle the sink
    // takes (zeros for a face whose list does not hold two per corner).
    void setCornerTexCoords(QList<QVector2D> *out) { cornerTexCoords = out; }
    // Empty when the element can be read, else why not.
    QString check() const;
    QString read(FileStream &stream, PlyFormat format, PlyTriangleSink &sink) const;

private:
    template <typename Source>
    bool readRecords(Source &source, PlyTriangleSink &sink, PlyPosition &position) const;

    const PlyElement &element;
    Kind kind;
    int cornerList = -1; // index of the property
    int texCoordList = -1;
    QList<QVector2D> *cornerTexCoords = nullptr;
};

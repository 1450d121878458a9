#pragma once

#include "mesh/ply/plyfault.h"
#include "mesh/ply/plyheader.h"

#include <QString>

class FileStream;
class PlyTriangleSink;

// Reads the triangles of a "face" element, whose list "vertex_indices" (or "vertex_index")
// holds one polygon per record, or of a "tristrips" element, whose list "vertex_indices" holds
// triangle strips. Every other property of the element is read past.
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
    // Empty when the element can be read, else why not.
    QString check() const;
    QString read(FileStream &stream, PlyFormat format, PlyTriangleSink &sink) const;

private:
    template <typename Source>
    bool readRecords(Source &source, PlyTriangleSink &sink, PlyPosition &position) const;

    const PlyElement &element;
    Kind kind;
    int cornerList = -1; // index of the property
};

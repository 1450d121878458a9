// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"
#include "mesh/ply/plyheader.h"

#include <QString>

#include <thread>

class FileStream;
class PlyVertexReader;

// Reads a large ASCII vertex element on a second thread while the caller goes on with the
// elements after it through a second stream of the file. Where those begin is found by taking
// every vertex record for one line, as writers lay them out; whether that held is known once the
// vertices are read.
class PlyVertexThread
{
public:
    PlyVertexThread() = default;
    PlyVertexThread(const PlyVertexThread &) = delete;
    PlyVertexThread &operator=(const PlyVertexThread &) = delete;
    ~PlyVertexThread();

    // Starts when the file holds the element's lines: the thread then reads the vertices from
    // `stream`, which stands at the element, and `rest` stands after those lines. False, with
    // nothing started, otherwise.
    bool start(const QString &fileName, FileStream &stream, const PlyVertexReader &reader,
               qint64 vertexCount, MeshGeometry &geometry, QList<QVector3D> &texCoords,
               FileStream &rest);
    // Waits for the thread; returns the vertex element's error, empty on success.
    QString finish();
    // After finish(): false when the records were not one per line, so that the rest was read
    // from the wrong place.
    bool linesHeld() const { return recordsWereLines; }

private:
    std::thread thread;
    QString error;
    bool recordsWereLines = false;
};

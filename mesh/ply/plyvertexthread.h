// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"
#include "mesh/ply/plyheader.h"

#include <QString>

#include <thread>

class FileStream;
class PlyVertexReader;

// Reads a large vertex element on a second thread while the caller goes on with the elements
// after it through a second stream of the file. Binary records of a fixed size end where their
// count says; for ASCII records, where those begin is found by taking every vertex record for one
// line, as writers lay them out, and whether that held is known once the vertices are read.
class PlyVertexThread
{
public:
    PlyVertexThread() = default;
    PlyVertexThread(const PlyVertexThread &) = delete;
    PlyVertexThread &operator=(const PlyVertexThread &) = delete;
    ~PlyVertexThread();

    // Starts when the file holds the element's records (for ASCII its lines): the thread then
    // reads the vertices from `stream`, which stands at the element, and `rest` stands after
    // them. False, with nothing started, otherwise, and for binary records with lists.
    bool start(const QString &fileName, FileStream &stream, PlyFormat format,
               const PlyVertexReader &reader, const PlyElement &element, MeshGeometry &geometry,
               QList<QVector3D> &texCoords, FileStream &rest);
    // Waits for the thread; returns the vertex element's error, empty on success.
    QString finish();
    // After finish(): false when ASCII records were not one per line, so that the rest was read
    // from the wrong place.
    bool restWasInPlace() const { return restInPlace; }

private:
    std::thread thread;
    QString error;
    bool restInPlace = false;
};

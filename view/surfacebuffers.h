// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/coveringtriangles.h"

#include <QList>
#include <QOpenGLBuffer>
#include <QVector3D>

// The triangles a frame draws, as uploaded: the GL buffers or, on a CPU renderer, the lists
// themselves for positions, normals and indices (shared with their mesh); colours are always in
// their buffer.
struct SurfaceBuffers
{
    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer colorBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
    QList<QVector3D> vertices;
    QList<QVector3D> normals;
    QList<int> indices;
    qsizetype indexCount = 0;
    // On a CPU renderer, where the vertices fall in the last frame that drew them: kept for each
    // surface, so that frames of the stand-in leave the full mesh's in place.
    CoveringTriangles covering;

    // With the buffers' context current.
    void release()
    {
        for (QOpenGLBuffer *buffer : {&vertexBuffer, &colorBuffer, &normalBuffer, &indexBuffer})
            buffer->destroy();
        vertices = {};
        normals = {};
        indices = {};
        indexCount = 0;
        covering.release();
    }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfbuffers.h"
#include "mesh/gltf/gltfdocument.h"

#include <QString>

#include <functional>

#include <vector>

// Reads accessors into plain arrays. Every accessor is checked against its buffer view and its
// buffer before a byte is read; errors name the accessor.
class GltfAccessors
{
public:
    GltfAccessors(const GltfDocument &document, GltfBuffers &buffers)
        : gltf(document)
        , data(buffers)
    {}

    // `components` floats per element (its type must have as many) into `out`, which has room
    // for all; integers become fractions of their type's maximum when normalized, else their
    // value. Empty on success, else why not.
    QString floats(int accessor, int components, float *out);
    // Like floats(), for an accessor of 3 or 4 components: the first three of each element.
    QString colours(int accessor, float *out);
    // Vertex numbers (unsigned byte, short or int scalars) into `out`, which has room for all.
    QString indices(int accessor, quint32 *out);

private:
    // Where an accessor's elements lie: `length` bytes from `offset` of buffer view `view` (-1
    // for an accessor without one), `stride` bytes apart.
    struct Span
    {
        int view = -1;
        qint64 offset = 0;
        qint64 length = 0;
        qint64 stride = 0;
    };
    // Checks the accessor's place in its buffer view, reading none of its bytes.
    QString place(int accessor, Span &span);
    // Reads the accessor's bytes straight into `out` where they lie as `out` takes them
    // (`packed`), else hands them to `convert`, which fills `out`.
    QString fetch(int accessor, const Span &span, bool packed, char *out,
                  const std::function<void(const char *)> &convert);
    // Replaces the elements that the accessor's sparse part names.
    QString applySparse(int accessor, int components, float *out);

    const GltfDocument &gltf;
    GltfBuffers &data;
};

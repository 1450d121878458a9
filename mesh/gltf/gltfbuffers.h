// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfbufferdata.h"
#include "mesh/gltf/gltfdocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ReadProgress;

// The bytes of a document's buffers, each loaded when first needed: the binary chunk of a GLB
// file, a data URI's, or an external file's beside the glTF file.
class GltfBuffers
{
public:
    GltfBuffers(const GltfDocument &document, const std::optional<GltfBufferData> &binaryChunk,
                const QString &directory, ReadProgress *progress);

    // The length of a buffer view, checked against its buffer; nullopt with `error` set (what is
    // wrong, to follow the name of what needed the view) when it cannot be had.
    std::optional<qint64> viewLength(int bufferView, QString &error);
    // `size` bytes from `offset` of a view that viewLength() checked, which holds them.
    std::optional<GltfBytes> bytes(int bufferView, qint64 offset, qint64 size, QString &error);
    // The same, read straight into `out`; false with `error` set when they cannot be had.
    bool read(int bufferView, qint64 offset, qint64 size, char *out, QString &error);
    // The whole of a buffer view, checked.
    std::optional<GltfBytes> view(int bufferView, QString &error);

private:
    std::optional<GltfBufferData> load(int buffer, QString &error);
    const GltfBufferData &dataOf(int bufferView) const;

    const GltfDocument &document;
    std::optional<GltfBufferData> binary;
    QString folder;
    ReadProgress *watcher;
    QList<std::optional<GltfBufferData>> loaded;
};

// The bytes a URI of a glTF file stands for: a data URI's, or a file's beside the glTF file;
// nullopt with `error` set when they cannot be had.
std::optional<QByteArray> gltfUriBytes(const QString &uri, const QString &directory,
                                       ReadProgress *progress, QString &error);
// The file a URI that is no data URI names, beside the glTF file.
QString gltfUriPath(const QString &uri, const QString &directory);
bool isDataUri(const QString &uri);

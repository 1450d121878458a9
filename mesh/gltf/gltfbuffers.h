// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfdocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ReadProgress;

// A checked range of bytes inside a loaded buffer.
struct GltfBytes
{
    const char *data = nullptr;
    qint64 size = 0;
};

// The bytes of a document's buffers, each loaded when first needed: the binary chunk of a GLB
// file, a data URI's, or an external file's beside the glTF file.
class GltfBuffers
{
public:
    GltfBuffers(const GltfDocument &document, const QByteArray &binaryChunk,
                const QString &directory, ReadProgress *progress);

    // The bytes of a buffer view, checked against its buffer; nullopt with `error` set (what is
    // wrong, to follow the name of what needed the view) when they cannot be had.
    std::optional<GltfBytes> view(int bufferView, QString &error);

private:
    std::optional<QByteArray> load(int buffer, QString &error);

    const GltfDocument &document;
    QByteArray binary;
    QString folder;
    ReadProgress *watcher;
    QList<std::optional<QByteArray>> loaded;
};

// The bytes a URI of a glTF file stands for: a data URI's, or a file's beside the glTF file;
// nullopt with `error` set when they cannot be had.
std::optional<QByteArray> gltfUriBytes(const QString &uri, const QString &directory,
                                       ReadProgress *progress, QString &error);
// The file a URI that is no data URI names, beside the glTF file.
QString gltfUriPath(const QString &uri, const QString &directory);
bool isDataUri(const QString &uri);

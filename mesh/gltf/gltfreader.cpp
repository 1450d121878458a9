// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfreader.h"

#include "mesh/filestream.h"
#include "mesh/gltf/gltfbuffers.h"
#include "mesh/gltf/gltfcontainer.h"
#include "mesh/gltf/gltfdocument.h"
#include "mesh/gltf/gltfgeometry.h"
#include "mesh/gltf/gltfscene.h"
#include "mesh/readprogress.h"

#include <QFileInfo>

namespace {

MeshReadResult failedRead(const QString &error)
{
    MeshReadResult result;
    result.error = error;
    return result;
}

MeshReadResult readDocument(const QString &fileName, const QByteArray &json,
                            const std::optional<GltfBufferData> &binary, ReadProgress *progress)
{
    GltfDocument document;
    QString error = parseGltfDocument(json, document);
    if (!error.isEmpty())
        return failedRead(error);
    QList<GltfInstance> instances;
    error = gltfSceneInstances(document, instances);
    if (!error.isEmpty())
        return failedRead(error);
    const QString directory = QFileInfo(fileName).path();
    GltfBuffers buffers(document, binary, directory, progress);
    GltfGeometryBuilder builder(document, buffers, directory);
    for (const GltfInstance &instance : std::as_const(instances)) {
        error = builder.add(instance);
        if (!error.isEmpty())
            return failedRead(error);
    }
    return builder.finish();
}

// Reads a GLB file of `fileSize` bytes through `read`; `data` gives what its binary chunk holds.
MeshReadResult readGlb(const QString &fileName, qint64 fileSize, const GlbRead &read,
                       const std::function<GltfBufferData(const GlbChunk &)> &data,
                       ReadProgress *progress)
{
    QByteArray json;
    GlbChunk binary;
    const QString error = splitGlb(fileSize, read, json, binary);
    if (!error.isEmpty())
        return failedRead(error);
    std::optional<GltfBufferData> chunk;
    if (binary.offset >= 0)
        chunk = data(binary);
    return readDocument(fileName, json, chunk, progress);
}

// Reads a GLB file a part at a time: its JSON, then the bytes of each accessor where they are
// needed, mostly straight into the geometry. Fresh memory is dear, and the whole file held
// beside the geometry made of it would nearly double what a read touches.
MeshReadResult readGlbInPlace(const QString &fileName, FileStream &stream, ReadProgress *progress)
{
    const GlbRead read = [&stream](qint64 offset, qint64 size) {
        QByteArray bytes(size, Qt::Uninitialized);
        bytes.resize(stream.readAt(offset, bytes.data(), size));
        return bytes;
    };
    return readGlb(
        fileName, stream.fileSize(), read,
        [&stream](const GlbChunk &chunk) {
            return GltfBufferData(stream, chunk.offset, chunk.size);
        },
        progress);
}

// Reads the whole file first: a glTF file, whose buffers lie elsewhere, or any file that cannot
// seek or does not tell its size.
MeshReadResult readWhole(const QString &fileName, FileStream &stream, ReadProgress *progress)
{
    const QByteArray file = stream.readAll();
    if (!isGlb(file))
        return readDocument(fileName, file, std::nullopt, progress);
    const GlbRead read = [&file](qint64 offset, qint64 size) {
        return QByteArray::fromRawData(file.constData() + offset, qMin(size, file.size() - offset));
    };
    return readGlb(
        fileName, file.size(), read,
        [&read](const GlbChunk &chunk) { return GltfBufferData(read(chunk.offset, chunk.size)); },
        progress);
}

bool seekableGlb(FileStream &stream)
{
    if (!stream.seekable() || !stream.sizeKnown())
        return false;
    char magic[4];
    const bool glb = stream.readAt(0, magic, sizeof magic) == sizeof magic &&
                     isGlb(QByteArray::fromRawData(magic, sizeof magic));
    if (!glb)
        stream.rewind();
    return glb;
}

} // namespace

MeshReadResult readGltf(const QString &fileName, ReadProgress *progress)
{
    FileStream stream;
    if (!stream.open(fileName, progress))
        return unopenedRead(stream.errorString());
    MeshReadResult result = seekableGlb(stream) ? readGlbInPlace(fileName, stream, progress)
                                                : readWhole(fileName, stream, progress);
    if (progress && progress->cancelled())
        return cancelledRead();
    return result;
}

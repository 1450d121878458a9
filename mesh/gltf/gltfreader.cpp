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

MeshReadResult readFile(const QString &fileName, const QByteArray &file, ReadProgress *progress)
{
    QByteArray json = file;
    QByteArray binary;
    if (isGlb(file)) {
        const QString error = splitGlb(file, json, binary);
        if (!error.isEmpty())
            return failedRead(error);
    }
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

} // namespace

MeshReadResult readGltf(const QString &fileName, ReadProgress *progress)
{
    FileStream stream;
    if (!stream.open(fileName, progress))
        return unopenedRead(stream.errorString());
    const QByteArray file = stream.readAll();
    MeshReadResult result = readFile(fileName, file, progress);
    if (progress && progress->cancelled())
        return cancelledRead();
    return result;
}

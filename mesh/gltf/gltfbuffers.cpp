// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfbuffers.h"

#include "mesh/filestream.h"
#include "mesh/gltf/gltfcontainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

std::optional<QByteArray> fileBytes(const QString &path, ReadProgress *progress, QString &error)
{
    // A device or a pipe named by a URI would be read without end.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        error = QCoreApplication::translate("GltfReader", "not a file");
        return std::nullopt;
    }
    FileStream stream;
    if (!stream.open(path, progress)) {
        error = stream.errorString();
        return std::nullopt;
    }
    return stream.readAll();
}

} // namespace

bool isDataUri(const QString &uri)
{
    return uri.startsWith(QLatin1String("data:"));
}

QString gltfUriPath(const QString &uri, const QString &directory)
{
    return QDir(directory).filePath(QUrl::fromPercentEncoding(uri.toUtf8()));
}

std::optional<QByteArray> gltfUriBytes(const QString &uri, const QString &directory,
                                       ReadProgress *progress, QString &error)
{
    if (!isDataUri(uri))
        return fileBytes(gltfUriPath(uri, directory), progress, error);
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    if (comma < 0 || !uri.left(comma).endsWith(QLatin1String(";base64"))) {
        error = QCoreApplication::translate("GltfReader", "a data URI that is not in base64");
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(uri.mid(comma + 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        error = QCoreApplication::translate("GltfReader", "a data URI whose base64 is broken");
        return std::nullopt;
    }
    return *decoded;
}

GltfBuffers::GltfBuffers(const GltfDocument &gltf, const std::optional<GltfBufferData> &binaryChunk,
                         const QString &directory, ReadProgress *progress)
    : document(gltf)
    , binary(binaryChunk)
    , folder(directory)
    , watcher(progress)
    , loaded(gltf.buffers.size())
{}

std::optional<GltfBufferData> GltfBuffers::load(int buffer, QString &error)
{
    const GltfBuffer &description = document.buffers[buffer];
    if (description.uri.isEmpty()) {
        // Only the first buffer of a GLB file may lie in its binary chunk.
        if (buffer != 0 || !binary) {
            error = QCoreApplication::translate("GltfReader",
                                                "buffer %1 has no 'uri' and no binary chunk")
                        .arg(buffer);
            return std::nullopt;
        }
        return binary;
    }
    QString why;
    const std::optional<QByteArray> bytes = gltfUriBytes(description.uri, folder, watcher, why);
    if (!bytes) {
        error = QCoreApplication::translate("GltfReader", "buffer %1 ('%2') cannot be read: %3")
                    .arg(buffer)
                    .arg(isDataUri(description.uri)
                             ? QCoreApplication::translate("GltfReader", "data URI")
                             : description.uri,
                         why);
        return std::nullopt;
    }
    return GltfBufferData(*bytes);
}

std::optional<qint64> GltfBuffers::viewLength(int bufferView, QString &error)
{
    const GltfBufferView &view = document.bufferViews[bufferView];
    std::optional<GltfBufferData> &bytes = loaded[view.buffer];
    if (!bytes) {
        bytes = load(view.buffer, error);
        if (!bytes)
            return std::nullopt;
    }
    const qint64 declared = document.buffers[view.buffer].byteLength;
    if (bytes->size() < declared) {
        error = QCoreApplication::translate(
                    "GltfReader", "buffer %1 holds %2 bytes, fewer than its byteLength %3")
                    .arg(view.buffer)
                    .arg(bytes->size())
                    .arg(declared);
        return std::nullopt;
    }
    if (view.byteOffset > declared || view.byteLength > declared - view.byteOffset) {
        error = QCoreApplication::translate(
                    "GltfReader", "buffer view %1 (byteOffset %2, byteLength %3) reaches past the "
                                  "end of buffer %4 (%5 bytes)")
                    .arg(bufferView)
                    .arg(view.byteOffset)
                    .arg(view.byteLength)
                    .arg(view.buffer)
                    .arg(declared);
        return std::nullopt;
    }
    return view.byteLength;
}

const GltfBufferData &GltfBuffers::dataOf(int bufferView) const
{
    return *loaded[document.bufferViews[bufferView].buffer];
}

std::optional<GltfBytes> GltfBuffers::bytes(int bufferView, qint64 offset, qint64 size,
                                            QString &error)
{
    std::optional<GltfBytes> bytes =
        dataOf(bufferView).bytes(document.bufferViews[bufferView].byteOffset + offset, size);
    if (!bytes)
        error = shortenedGlb();
    return bytes;
}

bool GltfBuffers::read(int bufferView, qint64 offset, qint64 size, char *out, QString &error)
{
    const bool done =
        dataOf(bufferView).read(document.bufferViews[bufferView].byteOffset + offset, size, out);
    if (!done)
        error = shortenedGlb();
    return done;
}

std::optional<GltfBytes> GltfBuffers::view(int bufferView, QString &error)
{
    const std::optional<qint64> length = viewLength(bufferView, error);
    return length ? bytes(bufferView, 0, *length, error) : std::nullopt;
}

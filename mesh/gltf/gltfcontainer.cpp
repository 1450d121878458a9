// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfcontainer.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {

constexpr quint32 jsonChunk = 0x4E4F534A;   // "JSON"
constexpr quint32 binaryChunk = 0x004E4942; // "BIN\0"
constexpr qint64 headerSize = 12;
constexpr qint64 chunkHeaderSize = 8;

quint32 word(const QByteArray &bytes, qint64 offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

bool isGlb(const QByteArray &file)
{
    return file.startsWith("glTF");
}

QString shortenedGlb()
{
    return QCoreApplication::translate("GltfReader", "GLB file shorter than it was when opened");
}

QString splitGlb(qint64 fileSize, const GlbRead &read, QByteArray &json, GlbChunk &binary)
{
    if (fileSize < headerSize + chunkHeaderSize)
        return QCoreApplication::translate("GltfReader",
                                           "GLB file too short (%1 bytes) for its header")
            .arg(fileSize);
    const QByteArray header = read(0, headerSize);
    if (header.size() < headerSize)
        return shortenedGlb();
    const quint32 version = word(header, 4);
    if (version != 2)
        return QCoreApplication::translate("GltfReader", "GLB version %1; only 2 is read")
            .arg(version);
    const qint64 length = word(header, 8);
    if (length > fileSize)
        return QCoreApplication::translate("GltfReader",
                                           "GLB header gives a length of %1 bytes, the file has %2")
            .arg(length)
            .arg(fileSize);
    json = QByteArray();
    binary = GlbChunk();
    int chunk = 0;
    for (qint64 offset = headerSize; offset + chunkHeaderSize <= length; ++chunk) {
        const QByteArray chunkHeader = read(offset, chunkHeaderSize);
        if (chunkHeader.size() < chunkHeaderSize)
            return shortenedGlb();
        const qint64 size = word(chunkHeader, 0);
        const quint32 type = word(chunkHeader, 4);
        const qint64 data = offset + chunkHeaderSize;
        if (size > length - data)
            return QCoreApplication::translate(
                       "GltfReader", "GLB chunk %1 (%2 bytes) reaches past the end of the file")
                .arg(chunk)
                .arg(size);
        if (chunk == 0 && type != jsonChunk)
            return QCoreApplication::translate("GltfReader",
                                               "GLB file does not begin with its JSON chunk");
        if (chunk == 0) {
            json = read(data, size);
            if (json.size() < size)
                return shortenedGlb();
        } else if (chunk == 1 && type == binaryChunk) {
            binary = GlbChunk{data, size};
        }
        // Chunks are padded to four bytes.
        offset = data + ((size + 3) & ~qint64(3));
    }
    if (json.isNull())
        return QCoreApplication::translate("GltfReader", "GLB file without a JSON chunk");
    return {};
}

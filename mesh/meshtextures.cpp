// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/meshtextures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace {

// Photogrammetry textures reach 16384 x 16384 pixels, a gigabyte decoded; Qt's default limit
// of 256 megabytes would refuse the common 8192 x 8192 ones.
constexpr int allocationLimitMegabytes = 2048;

QImage decode(QImageReader &reader)
{
    reader.setAllocationLimit(allocationLimitMegabytes);
    // Texture coordinates refer to the pixels as stored, whatever the camera's orientation tag.
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

QStringList loadTextures(QList<MeshMaterial> &materials)
{
    QStringList warnings;
    for (MeshMaterial &material : materials) {
        if (!material.hasTexture())
            continue;
        QString error;
        if (!material.textureData.isEmpty()) {
            QBuffer buffer(&material.textureData);
            QImageReader reader(&buffer);
            material.texture = decode(reader);
            error = reader.errorString();
        } else {
            QImageReader reader(material.textureFile);
            material.texture = decode(reader);
            error = reader.errorString();
        }
        material.textureData = QByteArray();
        if (material.texture.isNull())
            warnings << QCoreApplication::translate(
                            "MeshTextures", "The texture of material '%1' cannot be read: %2")
                            .arg(material.name, error);
    }
    return warnings;
}

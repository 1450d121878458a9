// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/meshtextures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace {

// Photogrammetry textures reach 16384 x 16384 pixels, a gigabyte decoded; Qt's default limit
// of 256 megabytes would refuse the common 8192 x 8192 ones.
constexpr int allocationLimitMegabytes = 2048;

QString unreadable(const MeshMaterial &material, const QString &error)
{
    return QCoreApplication::translate("MeshTextures",
                                       "The texture of material '%1' cannot be read: %2")
        .arg(material.name, error);
}

// Runs `use` on a reader of the material's texture, from its encoded bytes or its file.
template <typename Use> void readTexture(const MeshMaterial &material, const Use &use)
{
    QBuffer buffer;
    buffer.setData(material.textureData);
    QImageReader reader;
    if (!material.textureData.isEmpty())
        reader.setDevice(&buffer);
    else
        reader.setFileName(material.textureFile);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // Texture coordinates refer to the pixels as stored, whatever the camera's orientation tag.
    reader.setAutoTransform(false);
    use(reader);
}

} // namespace

QStringList loadTextures(QList<MeshMaterial> &materials)
{
    QStringList warnings;
    for (MeshMaterial &material : materials) {
        if (!material.hasTexture())
            continue;
        QString error;
        readTexture(material, [&](QImageReader &reader) {
            material.texture = reader.read();
            error = reader.errorString();
        });
        material.textureData = QByteArray();
        if (material.texture.isNull())
            warnings << unreadable(material, error);
    }
    return warnings;
}

QStringList checkTextures(const QList<MeshMaterial> &materials)
{
    QStringList warnings;
    for (const MeshMaterial &material : materials) {
        if (!material.hasTexture())
            continue;
        readTexture(material, [&](QImageReader &reader) {
            if (!reader.canRead() || !reader.size().isValid())
                warnings << unreadable(material, reader.errorString());
        });
    }
    return warnings;
}

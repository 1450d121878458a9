// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfdraco.h"

#include <QCoreApplication>
#include <draco/compression/decode.h>
#include <draco/core/decoder_buffer.h>
#include <draco/mesh/mesh.h>

QString decodeGltfDraco(const GltfDraco &draco, const GltfBytes &bytes,
                        const QMap<QString, int> &componentsByAttribute,
                        const QString &primitiveName, GltfDracoPrimitive &out)
{
    draco::DecoderBuffer buffer;
    buffer.Init(bytes.data, size_t(bytes.size));
    draco::Decoder decoder;
    auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
    if (!decoded.ok())
        return QCoreApplication::translate("GltfReader",
                                           "%1: its Draco data cannot be decoded (%2)")
            .arg(primitiveName, QString::fromStdString(decoded.status().error_msg_string()));
    const std::unique_ptr<draco::Mesh> mesh = std::move(decoded).value();
    out.vertexCount = mesh->num_points();
    out.indices.resize(size_t(mesh->num_faces()) * 3);
    for (draco::FaceIndex f(0); f < mesh->num_faces(); ++f) {
        const draco::Mesh::Face &face = mesh->face(f);
        for (int corner = 0; corner < 3; ++corner)
            out.indices[3 * size_t(f.value()) + size_t(corner)] = face[corner].value();
    }
    for (auto it = componentsByAttribute.cbegin(); it != componentsByAttribute.cend(); ++it) {
        const auto id = draco.attributes.constFind(it.key());
        if (id == draco.attributes.cend())
            continue; // not compressed: read through its accessor
        const draco::PointAttribute *attribute = mesh->GetAttributeByUniqueId(quint32(id.value()));
        const int components = it.value();
        if (!attribute || attribute->num_components() < components)
            return QCoreApplication::translate(
                       "GltfReader",
                       "%1: its Draco data has no attribute %2 of %3 components for %4")
                .arg(primitiveName)
                .arg(id.value())
                .arg(components)
                .arg(it.key());
        std::vector<float> &values = out.attributes[it.key()];
        values.resize(size_t(out.vertexCount) * size_t(components));
        for (draco::PointIndex p(0); p < mesh->num_points(); ++p) {
            if (!attribute->ConvertValue<float>(attribute->mapped_index(p), qint8(components),
                                                &values[size_t(p.value()) * size_t(components)]))
                return QCoreApplication::translate("GltfReader",
                                                   "%1: its Draco attribute %2 cannot be converted")
                    .arg(primitiveName)
                    .arg(id.value());
        }
    }
    return {};
}

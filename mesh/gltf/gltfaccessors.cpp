// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfaccessors.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

template <typename T> T load(const char *bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return qFromLittleEndian(value);
}

template <typename T> float fraction(T value)
{
    // Signed ones reach -1 at their lowest value but one, and stay there below.
    return std::max(float(value) / float(std::numeric_limits<T>::max()), -1.0f);
}

// Calls fn with a value of the C++ type of the component.
template <typename Fn> decltype(auto) visitComponent(GltfComponent component, Fn &&fn)
{
    switch (component) {
    case GltfComponent::Int8:
        return fn(qint8());
    case GltfComponent::UInt8:
        return fn(quint8());
    case GltfComponent::Int16:
        return fn(qint16());
    case GltfComponent::UInt16:
        return fn(quint16());
    case GltfComponent::UInt32:
        return fn(quint32());
    case GltfComponent::Float:
        break;
    }
    return fn(float());
}

// Reads `count` elements of `components` values of type T, `stride` bytes apart, into out,
// `outComponents` floats per element.
template <typename T>
void readElements(const char *bytes, qint64 stride, qint64 count, int components, bool normalized,
                  int outComponents, float *out)
{
    // Floats lying packed, in the machine's byte order, are copied as they are.
    if constexpr (std::is_same_v<T, float> && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        if (stride == qint64(sizeof(float)) * components && components == outComponents) {
            if (count > 0) // an empty list has no data to copy to
                std::memcpy(out, bytes, size_t(count) * size_t(stride));
            return;
        }
    }
    for (qint64 i = 0; i < count; ++i, bytes += stride, out += outComponents) {
        for (int c = 0; c < outComponents && c < components; ++c) {
            const T value = load<T>(bytes + c * qint64(sizeof(T)));
            if constexpr (std::is_integral_v<T>)
                out[c] = normalized ? fraction(value) : float(value);
            else
                out[c] = value;
        }
    }
}

constexpr qint64 largestViewlessAccessor = 1 << 24;

QString accessorName(int accessor)
{
    return QCoreApplication::translate("GltfReader", "Accessor %1").arg(accessor);
}

} // namespace

QString GltfAccessors::place(int index, GltfBytes &bytes, qint64 &stride)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    const qint64 elementSize = qint64(gltfComponentSize(accessor.component)) * accessor.components;
    bytes = GltfBytes();
    stride = elementSize;
    if (accessor.bufferView < 0) {
        // Its elements are zeros, but for those a sparse part sets: a large count is no file's.
        if (accessor.count > largestViewlessAccessor)
            return QCoreApplication::translate("GltfReader",
                                               "%1 has %2 elements without a buffer view")
                .arg(accessorName(index))
                .arg(accessor.count);
        return {};
    }
    QString error;
    const std::optional<GltfBytes> view = data.view(accessor.bufferView, error);
    if (!view)
        return accessorName(index) + QStringLiteral(": ") + error;
    const qint64 viewStride = gltf.bufferViews[accessor.bufferView].byteStride;
    if (viewStride != 0) {
        if (viewStride < elementSize)
            return QCoreApplication::translate(
                       "GltfReader",
                       "%1 has elements of %2 bytes, more than the stride %3 of buffer "
                       "view %4")
                .arg(accessorName(index))
                .arg(elementSize)
                .arg(viewStride)
                .arg(accessor.bufferView);
        stride = viewStride;
    }
    // The last element ends at byteOffset + (count - 1) * stride + elementSize.
    const qint64 room = view->size - elementSize;
    const bool fits =
        accessor.count == 0 || (accessor.byteOffset <= room &&
                                accessor.count - 1 <= (room - accessor.byteOffset) / stride);
    if (!fits)
        return QCoreApplication::translate(
                   "GltfReader", "%1 (%2 elements of %3 bytes from byte %4, %5 apart) reaches past "
                                 "the end of buffer view %6 (%7 bytes)")
            .arg(accessorName(index))
            .arg(accessor.count)
            .arg(elementSize)
            .arg(accessor.byteOffset)
            .arg(stride)
            .arg(accessor.bufferView)
            .arg(view->size);
    bytes = GltfBytes{view->data + accessor.byteOffset, view->size - accessor.byteOffset};
    return {};
}

QString GltfAccessors::floats(int index, int components, float *out)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    if (accessor.components != components)
        return QCoreApplication::translate("GltfReader",
                                           "%1 has %2 components per element where %3 are needed")
            .arg(accessorName(index))
            .arg(accessor.components)
            .arg(components);
    if (accessor.component == GltfComponent::UInt32)
        return QCoreApplication::translate(
                   "GltfReader", "%1 holds unsigned int components, which no attribute takes")
            .arg(accessorName(index));
    GltfBytes bytes;
    qint64 stride = 0;
    QString error = place(index, bytes, stride);
    if (!error.isEmpty())
        return error;
    if (bytes.data) {
        visitComponent(accessor.component, [&](auto sample) {
            readElements<decltype(sample)>(bytes.data, stride, accessor.count, components,
                                           accessor.normalized, components, out);
        });
    } else {
        std::fill_n(out, size_t(accessor.count) * size_t(components), 0.0f);
    }
    return applySparse(index, components, out);
}

QString GltfAccessors::colours(int index, float *out)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    if (accessor.components == 3)
        return floats(index, 3, out);
    if (accessor.components != 4)
        return QCoreApplication::translate(
                   "GltfReader", "%1 has %2 components per element where a colour has 3 or 4")
            .arg(accessorName(index))
            .arg(accessor.components);
    std::vector<float> values(size_t(accessor.count) * 4);
    const QString error = floats(index, 4, values.data());
    for (size_t i = 0; error.isEmpty() && i < size_t(accessor.count); ++i)
        std::memcpy(out + 3 * i, &values[4 * i], 3 * sizeof(float));
    return error;
}

QString GltfAccessors::indices(int index, quint32 *out)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    if (accessor.components != 1 || accessor.normalized || accessor.sparse ||
        (accessor.component != GltfComponent::UInt8 &&
         accessor.component != GltfComponent::UInt16 &&
         accessor.component != GltfComponent::UInt32))
        return QCoreApplication::translate(
                   "GltfReader", "%1 holds no vertex numbers (unsigned byte, short or int scalars)")
            .arg(accessorName(index));
    GltfBytes bytes;
    qint64 stride = 0;
    const QString error = place(index, bytes, stride);
    if (!error.isEmpty())
        return error;
    if (!bytes.data) {
        std::fill_n(out, size_t(accessor.count), 0u);
        return {};
    }
    visitComponent(accessor.component, [&](auto sample) {
        using T = decltype(sample);
        if constexpr (std::is_same_v<T, quint32> && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            if (stride == 4) {
                if (accessor.count > 0)
                    std::memcpy(out, bytes.data, size_t(accessor.count) * 4);
                return;
            }
        }
        if constexpr (std::is_unsigned_v<T>) {
            const char *element = bytes.data;
            for (qint64 i = 0; i < accessor.count; ++i, element += stride)
                out[i] = load<T>(element);
        }
    });
    return {};
}

QString GltfAccessors::applySparse(int index, int components, float *out)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    if (!accessor.sparse)
        return {};
    const GltfSparse &sparse = accessor.sparseValues;
    QString error;
    const std::optional<GltfBytes> indexView = data.view(sparse.indicesView, error);
    const std::optional<GltfBytes> valueView =
        indexView ? data.view(sparse.valuesView, error) : std::nullopt;
    if (!valueView)
        return accessorName(index) + QStringLiteral(": ") + error;
    const qint64 indexSize = gltfComponentSize(sparse.indicesComponent);
    const qint64 valueSize = qint64(gltfComponentSize(accessor.component)) * components;
    const auto holds = [](const GltfBytes &view, qint64 offset, qint64 count, qint64 size) {
        return offset <= view.size && count <= (view.size - offset) / size;
    };
    if (sparse.count > accessor.count ||
        !holds(*indexView, sparse.indicesOffset, sparse.count, indexSize) ||
        !holds(*valueView, sparse.valuesOffset, sparse.count, valueSize))
        return QCoreApplication::translate(
                   "GltfReader", "%1 has a sparse part of %2 elements that its buffer views do not "
                                 "hold")
            .arg(accessorName(index))
            .arg(sparse.count);
    std::vector<float> values(size_t(sparse.count) * size_t(components));
    visitComponent(accessor.component, [&](auto sample) {
        readElements<decltype(sample)>(valueView->data + sparse.valuesOffset, valueSize,
                                       sparse.count, components, accessor.normalized, components,
                                       values.data());
    });
    const char *indexBytes = indexView->data + sparse.indicesOffset;
    for (qint64 i = 0; i < sparse.count; ++i, indexBytes += indexSize) {
        const qint64 element = visitComponent(sparse.indicesComponent, [&](auto sample) {
            using T = decltype(sample);
            if constexpr (std::is_unsigned_v<T>)
                return qint64(load<T>(indexBytes));
            else
                return qint64(-1);
        });
        if (element < 0 || element >= accessor.count)
            return QCoreApplication::translate("GltfReader", "%1 replaces element %2 of its %3")
                .arg(accessorName(index))
                .arg(element)
                .arg(accessor.count);
        std::memcpy(&out[size_t(element) * size_t(components)],
                    &values[size_t(i) * size_t(components)], size_t(components) * sizeof(float));
    }
    return {};
}

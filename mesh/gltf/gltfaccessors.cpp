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
// Values in the file's byte order can be copied as they are.
constexpr bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

QString accessorName(int accessor)
{
    return QCoreApplication::translate("GltfReader", "Accessor %1").arg(accessor);
}

QString accessorError(int accessor, const QString &error)
{
    return accessorName(accessor) + QStringLiteral(": ") + error;
}

} // namespace

QString GltfAccessors::place(int index, Span &span)
{
    const GltfAccessor &accessor = gltf.accessors[index];
    const qint64 elementSize = qint64(gltfComponentSize(accessor.component)) * accessor.components;
    span = Span{accessor.bufferView, accessor.byteOffset, 0, elementSize};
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
    const std::optional<qint64> viewLength = data.viewLength(accessor.bufferView, error);
    if (!viewLength)
        return accessorError(index, error);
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
        span.stride = viewStride;
    }
    // The last element ends at byteOffset + (count - 1) * stride + elementSize.
    const qint64 room = *viewLength - elementSize;
    const bool fits =
        accessor.count == 0 || (accessor.byteOffset <= room &&
                                accessor.count - 1 <= (room - accessor.byteOffset) / span.stride);
    if (!fits)
        return QCoreApplication::translate(
                   "GltfReader", "%1 (%2 elements of %3 bytes from byte %4, %5 apart) reaches past "
                                 "the end of buffer view %6 (%7 bytes)")
            .arg(accessorName(index))
            .arg(accessor.count)
            .arg(elementSize)
            .arg(accessor.byteOffset)
            .arg(span.stride)
            .arg(accessor.bufferView)
            .arg(*viewLength);
    span.length = accessor.count == 0 ? 0 : (accessor.count - 1) * span.stride + elementSize;
    return {};
}

QString GltfAccessors::fetch(int index, const Span &span, bool packed, char *out,
                             const std::function<void(const char *)> &convert)
{
    QString error;
    if (packed) {
        if (data.read(span.view, span.offset, span.length, out, error))
            return {};
    } else if (const std::optional<GltfBytes> bytes =
                   data.bytes(span.view, span.offset, span.length, error)) {
        convert(bytes->data);
        return {};
    }
    return accessorError(index, error);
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
    Span span;
    QString error = place(index, span);
    if (!error.isEmpty())
        return error;
    if (span.view < 0) {
        std::fill_n(out, size_t(accessor.count) * size_t(components), 0.0f);
    } else {
        const bool packed = littleEndian && accessor.component == GltfComponent::Float &&
                            span.stride == qint64(sizeof(float)) * components;
        error = fetch(index, span, packed, reinterpret_cast<char *>(out), [&](const char *bytes) {
            visitComponent(accessor.component, [&](auto sample) {
                readElements<decltype(sample)>(bytes, span.stride, accessor.count, components,
                                               accessor.normalized, components, out);
            });
        });
        if (!error.isEmpty())
            return error;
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
    Span span;
    const QString error = place(index, span);
    if (!error.isEmpty())
        return error;
    if (span.view < 0) {
        std::fill_n(out, size_t(accessor.count), 0u);
        return {};
    }
    const bool packed =
        littleEndian && accessor.component == GltfComponent::UInt32 && span.stride == 4;
    return fetch(index, span, packed, reinterpret_cast<char *>(out), [&](const char *bytes) {
        visitComponent(accessor.component, [&](auto sample) {
            using T = decltype(sample);
            if constexpr (std::is_unsigned_v<T>) {
                for (qint64 i = 0; i < accessor.count; ++i, bytes += span.stride)
                    out[i] = load<T>(bytes);
            }
        });
    });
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
        return accessorError(index, error);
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

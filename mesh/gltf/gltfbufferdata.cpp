// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfbufferdata.h"

#include "mesh/filestream.h"

#include <cstring>

std::optional<GltfBytes> GltfBufferData::bytes(qint64 offset, qint64 size) const
{
    if (!stream)
        return GltfBytes{memory.constData() + offset, size, {}};
    QByteArray copy(size, Qt::Uninitialized);
    if (!read(offset, size, copy.data()))
        return std::nullopt;
    return GltfBytes{copy.constData(), size, copy};
}

bool GltfBufferData::read(qint64 offset, qint64 size, char *out) const
{
    if (size == 0) // `out` may be no array yet
        return true;
    if (stream)
        return stream->readAt(start + offset, out, size) == size;
    std::memcpy(out, memory.constData() + offset, size_t(size));
    return true;
}

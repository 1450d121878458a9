// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/filestream.h"
#include "mesh/ply/plyasciisource.h"
#include "mesh/ply/plybinarysource.h"
#include "mesh/ply/plyheader.h"

// Calls fn with the reader of values for the body's format and returns what fn returns.
template <typename Fn> decltype(auto) withPlySource(FileStream &stream, PlyFormat format, Fn &&fn)
{
    switch (format) {
    case PlyFormat::BinaryLittleEndian: {
        PlyBinarySource<false> source(stream);
        return fn(source);
    }
    case PlyFormat::BinaryBigEndian: {
        PlyBinarySource<true> source(stream);
        return fn(source);
    }
    case PlyFormat::Ascii:
        break;
    }
    PlyAsciiSource source(stream);
    return fn(source);
}

// Reads past a value of a record that nothing uses.
template <typename Source> bool skipPlyProperty(Source &source, const PlyProperty &property)
{
    if (!property.isList)
        return source.skipScalar(property.type);
    qint64 count = 0;
    return source.listCount(property, count) && source.skipList(property.type, count);
}

// How many of the element's records the bytes left can hold at most: a bound for reservations.
inline qint64 plyRecordsThatFit(const PlyElement &element, PlyFormat format, qint64 bytesLeft)
{
    // The last ASCII record may lack its final separator.
    return std::min(element.count, (bytesLeft + 1) / element.minimumRecordSize(format));
}

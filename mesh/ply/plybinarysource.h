// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/filestream.h"
#include "mesh/ply/plyfault.h"
#include "mesh/ply/plyheader.h"
#include "mesh/ply/plyvalues.h"

#include <algorithm>

// Reads the values of a binary body stored in the given byte order.
template <bool BigEndian> class PlyBinarySource
{
public:
    explicit PlyBinarySource(FileStream &input)
        : stream(input)
    {}

    // Reads one record through read(values).
    template <typename Read> bool record(Read &&read) { return read(*this); }

    bool scalar(PlyScalar type, double &value)
    {
        const int size = plyScalarSize(type);
        if (!ensure(size))
            return false;
        value = visitPlyScalar(type, [this](auto sample) {
            return double(loadPlyValue<decltype(sample), BigEndian>(stream.data()));
        });
        stream.consume(size);
        return true;
    }

    bool skipScalar(PlyScalar type)
    {
        return stream.skip(plyScalarSize(type)) || fault.fail(PlyFault::EndOfFile);
    }

    bool listCount(const PlyProperty &list, qint64 &count)
    {
        double value = 0;
        if (!scalar(list.countType, value))
            return false;
        count = qint64(value);
        return fault.checkListCount(count, plyScalarSize(list.type), 0, stream);
    }

    // A list entry as a vertex number.
    bool index(PlyScalar type, qint64 &corner)
    {
        const int size = plyScalarSize(type);
        if (!ensure(size))
            return false;
        corner = visitPlyScalar(type, [this](auto sample) {
            using T = decltype(sample);
            const T value = loadPlyValue<T, BigEndian>(stream.data());
            if constexpr (std::is_integral_v<T>)
                return qint64(value);
            else
                return plyIndex(value);
        });
        stream.consume(size);
        return true;
    }

    bool skipList(PlyScalar type, qint64 count)
    {
        return stream.skip(count * plyScalarSize(type)) || fault.fail(PlyFault::EndOfFile);
    }

    PlyFaultRecord fault;

private:
    bool ensure(qsizetype bytes)
    {
        return stream.available() >= bytes || stream.require(bytes) ||
               fault.fail(PlyFault::EndOfFile);
    }

    FileStream &stream;
};

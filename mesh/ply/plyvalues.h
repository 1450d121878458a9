// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/ply/plyheader.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Calls fn with a value of the C++ type that stores the PLY type, and returns what fn returns.
template <typename Fn> decltype(auto) visitPlyScalar(PlyScalar type, Fn &&fn)
{
    switch (type) {
    case PlyScalar::Int8:
        return fn(std::int8_t());
    case PlyScalar::UInt8:
        return fn(std::uint8_t());
    case PlyScalar::Int16:
        return fn(std::int16_t());
    case PlyScalar::UInt16:
        return fn(std::uint16_t());
    case PlyScalar::Int32:
        return fn(std::int32_t());
    case PlyScalar::UInt32:
        return fn(std::uint32_t());
    case PlyScalar::Float32:
        return fn(float());
    case PlyScalar::Float64:
        break;
    }
    return fn(double());
}

// The PLY type a C++ type stores.
template <typename T> constexpr PlyScalar plyScalarOf()
{
    if constexpr (std::is_same_v<T, std::int8_t>)
        return PlyScalar::Int8;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return PlyScalar::UInt8;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return PlyScalar::Int16;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return PlyScalar::UInt16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return PlyScalar::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return PlyScalar::UInt32;
    else if constexpr (std::is_same_v<T, float>)
        return PlyScalar::Float32;
    else
        return PlyScalar::Float64;
}

// Reads a T stored in the given byte order at any alignment.
template <typename T, bool BigEndian> inline T loadPlyValue(const char *bytes)
{
    using Bits = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    Bits bits;
    std::memcpy(&bits, bytes, sizeof bits);
    if constexpr (sizeof(T) > 1 && BigEndian != (Q_BYTE_ORDER == Q_BIG_ENDIAN))
        bits = qbswap(bits);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The fractions of uchar colours, the usual kind: a division costs more than parsing the value.
inline constexpr std::array<float, 256> plyByteFractions = [] {
    std::array<float, 256> fractions{};
    for (int value = 0; value < 256; ++value)
        fractions[value] = float(value / 255.0);
    return fractions;
}();

// A colour value as a fraction: integers over their type's maximum, computed in double.
template <typename T> inline float plyColourFraction(T value)
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return plyByteFractions[value];
    else if constexpr (std::is_integral_v<T>)
        return float(double(value) / double(std::numeric_limits<T>::max()));
    else
        return float(value);
}

// A vertex number that no vertex has: NaN and values outside int.
constexpr qint64 invalidPlyIndex = std::numeric_limits<qint64>::min();

// A list entry as a vertex number: truncated toward zero.
inline qint64 plyIndex(double value)
{
    return value > -2147483649.0 && value < 2147483648.0 ? qint64(value) : invalidPlyIndex;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/ply/plyheader.h"

#include <QtAlgorithms>
#include <QtEndian>

// Locale-free parsing of the numbers of an ASCII body. Each parser reads the token at p, which
// must end at white space or at `end`, moves p past it and returns true; or returns false and
// leaves p alone.

// Spaces, tabs, line ends and other control characters separate values.
inline bool isPlySpace(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

inline bool plyIntegerFits(PlyScalar type, qint64 value)
{
    struct Range
    {
        qint64 low;
        qint64 high;
    };
    // By PlyScalar; the float types take no integers.
    static constexpr Range ranges[] = {
        {INT8_MIN, INT8_MAX},
        {0, UINT8_MAX},
        {INT16_MIN, INT16_MAX},
        {0, UINT16_MAX},
        {INT32_MIN, INT32_MAX},
        {0, UINT32_MAX},
        {1, 0},
        {1, 0},
    };
    const Range &range = ranges[int(type)];
    return value >= range.low && value <= range.high;
}

inline constexpr quint64 plyPowersOfTen[] = {1u,
                                             10u,
                                             100u,
                                             1000u,
                                             10000u,
                                             100000u,
                                             1000000u,
                                             10000000u,
                                             100000000u,
                                             1000000000u,
                                             10000000000u,
                                             100000000000u,
                                             1000000000000u,
                                             10000000000000u,
                                             100000000000000u,
                                             1000000000000000u};

// The number that eight digit values spell, the first in the lowest byte: pairs, then
// quadruples, then all eight are joined.
inline quint64 plyEightDigits(quint64 values)
{
    values = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFu;
    values = (values * 100 + (values >> 16)) & 0x0000FFFF0000FFFFu;
    return (values * 10000 + (values >> 32)) & 0xFFFFFFFFu;
}

// Reads the decimal digits at q into `digits`, which wraps beyond 19 of them. Eight at a time
// where the buffer allows: digit after digit is a chain of dependent multiplications, and its
// unpredictable end costs more than the digits.
inline void readPlyDigits(const char *&q, const char *end, quint64 &digits)
{
    while (end - q >= 8) {
        const quint64 values = qFromLittleEndian<quint64>(q) - 0x3030303030303030u;
        // A byte is no digit when it wrapped below 0 or lies above 9; the lowest such byte is
        // found exactly, as nothing borrows or carries out of the digits below it.
        const quint64 nonDigits = (values | (values + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
        const int count = nonDigits ? qCountTrailingZeroBits(nonDigits) / 8 : 8;
        if (count == 0)
            return;
        digits = digits * plyPowersOfTen[count] + plyEightDigits(values << (8 * (8 - count)));
        q += count;
        if (count < 8)
            return;
    }
    for (; q < end && unsigned(*q - '0') < 10; ++q)
        digits = digits * 10 + unsigned(*q - '0');
}

inline bool parsePlyInteger(const char *&p, const char *end, qint64 &value)
{
    const char *q = p;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    const char *first = q;
    while (q < end && *q == '0')
        ++q;
    const char *significant = q;
    quint64 magnitude = 0;
    readPlyDigits(q, end, magnitude);
    // Ten digits hold every PLY integer; more are out of range.
    if (q == first || q - significant > 10 || (q < end && !isPlySpace(*q)))
        return false;
    value = negative ? -qint64(magnitude) : qint64(magnitude);
    p = q;
    return true;
}

// Any decimal number, rounded to the nearest double.
bool parsePlyReal(const char *&p, const char *end, double &value);

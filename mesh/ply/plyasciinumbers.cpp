// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyasciinumbers.h"

#include <charconv>

namespace {

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;
// Decimal mantissas of up to 15 digits are exact in a double.
constexpr int maximumExactDigits = 15;

// Most numbers in mesh files have few digits: their value is one exact integer multiplied or
// divided by one exact power of ten, which IEEE arithmetic rounds correctly. False when the text
// needs the general algorithm.
bool parseShortDecimal(const char *&p, const char *end, double &value)
{
    const char *q = p;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    const char *whole = q;
    quint64 mantissa = 0;
    readPlyDigits(q, end, mantissa);
    int digits = int(q - whole);
    int exponent = 0;
    if (q < end && *q == '.') {
        const char *fraction = ++q;
        quint64 fractionDigits = 0;
        readPlyDigits(q, end, fractionDigits);
        exponent = -int(q - fraction);
        digits -= exponent;
        if (digits > maximumExactDigits)
            return false;
        mantissa = mantissa * plyPowersOfTen[-exponent] + fractionDigits;
    }
    if (digits == 0 || digits > maximumExactDigits)
        return false;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        const bool negativeExponent = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        const char *exponentDigits = q;
        quint64 written = 0;
        readPlyDigits(q, end, written);
        if (q == exponentDigits || q - exponentDigits > 3)
            return false;
        exponent += negativeExponent ? -int(written) : int(written);
    }
    if ((q < end && !isPlySpace(*q)) || exponent < -largestExactPower ||
        exponent > largestExactPower)
        return false;
    const double magnitude = exponent < 0 ? double(mantissa) / exactPowersOfTen[-exponent]
                                          : double(mantissa) * exactPowersOfTen[exponent];
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

} // namespace

bool parsePlyReal(const char *&p, const char *end, double &value)
{
    if (parseShortDecimal(p, end, value))
        return true;
    // from_chars takes no plus sign.
    const char *first = *p == '+' ? p + 1 : p;
    const auto [last, error] = std::from_chars(first, end, value);
    if (error != std::errc() || (last < end && !isPlySpace(*last)))
        return false;
    p = last;
    return true;
}

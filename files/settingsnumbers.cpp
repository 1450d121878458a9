// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settingsnumbers.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

namespace {

// std::to_chars with a precision is printf's %g in the C locale, whatever the process's locale.
template <typename Number> QString generalForm(Number value, int precision)
{
    std::array<char, 64> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general, precision)
                         .ptr;
    return QString::fromLatin1(text.data(), end - text.data());
}

// The numbers of a list, as many as asked for; missing ones are 0.
template <std::size_t count> std::array<float, count> listNumbers(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::array<float, count> numbers{};
    for (std::size_t i = 0; i < count && qsizetype(i) < parts.size(); ++i)
        numbers[i] = stringToFloat(parts[qsizetype(i)]);
    return numbers;
}

// The text without the blanks around it and without a plus sign, which std::from_chars does not
// take; the forms are those of the C locale, in ASCII.
std::string_view signedNumber(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

} // namespace

QString doubleToString(double value)
{
    return generalForm(value, 16);
}

QString floatToString(float value)
{
    return generalForm(value, 6);
}

float stringToFloat(std::string_view text)
{
    const std::string_view number = signedNumber(text);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return 0;
    // As QString::toFloat: in double precision first; what single precision cannot hold, or
    // rounds to nothing, is no number.
    const float single = float(value);
    return std::isfinite(single) && (single != 0 || value == 0) ? single : 0;
}

float stringToFloat(const QString &text)
{
    return stringToFloat(std::string_view(text.toLatin1()));
}

int stringToInt(std::string_view text)
{
    const std::string_view number = signedNumber(text);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size() ? value : 0;
}

int stringToInt(const QString &text)
{
    return stringToInt(std::string_view(text.toLatin1()));
}

QString vectorToString(const QVector4D &vector)
{
    return QStringList{floatToString(vector.x()), floatToString(vector.y()),
                       floatToString(vector.z()), floatToString(vector.w())}
        .join(QLatin1Char(','));
}

QString matrixToString(const QMatrix4x4 &matrix)
{
    return QStringList{vectorToString(matrix.row(0)), vectorToString(matrix.row(1)),
                       vectorToString(matrix.row(2)), vectorToString(matrix.row(3))}
        .join(QLatin1Char(','));
}

QVector4D stringToVector(const QString &text)
{
    const std::array<float, 4> numbers = listNumbers<4>(text);
    return QVector4D(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QMatrix4x4 stringToMatrix(const QString &text)
{
    return QMatrix4x4(listNumbers<16>(text).data());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/lengthunit.h"

#include <QCoreApplication>

namespace {

struct UnitEntry
{
    LengthUnit unit;
    const char *key;
    double millimetres; // 0: unknown
};

constexpr UnitEntry units[] = {{LengthUnit::Millimetre, "mm", 1},
                               {LengthUnit::Centimetre, "cm", 10},
                               {LengthUnit::Metre, "m", 1000},
                               {LengthUnit::Inch, "in", 25.4},
                               {LengthUnit::Unknown, "unknown", 0}};

const UnitEntry &entry(LengthUnit unit)
{
    for (const UnitEntry &e : units) {
        if (e.unit == unit)
            return e;
    }
    return units[4];
}

} // namespace

std::optional<double> millimetresPerUnit(LengthUnit unit)
{
    const double millimetres = entry(unit).millimetres;
    return millimetres > 0 ? std::optional(millimetres) : std::nullopt;
}

QString unitKey(LengthUnit unit)
{
    return QString::fromLatin1(entry(unit).key);
}

std::optional<LengthUnit> unitFromKey(const QString &key)
{
    for (const UnitEntry &e : units) {
        if (key == QLatin1String(e.key))
            return e.unit;
    }
    return std::nullopt;
}

LengthUnit guessedUnit(double boxDiagonal)
{
    return boxDiagonal > 0 && boxDiagonal < 5 ? LengthUnit::Metre : LengthUnit::Millimetre;
}

ShownQuantity shownLength(double units, LengthUnit unit)
{
    if (const std::optional<double> millimetres = millimetresPerUnit(unit))
        return {units * *millimetres, QCoreApplication::translate("LengthUnit", "mm")};
    return {units, QCoreApplication::translate("LengthUnit", "units")};
}

ShownQuantity shownArea(double squareUnits, LengthUnit unit)
{
    if (const std::optional<double> millimetres = millimetresPerUnit(unit))
        return {squareUnits * *millimetres * *millimetres / 100,
                QCoreApplication::translate("LengthUnit", "square centimeters")};
    return {squareUnits, QCoreApplication::translate("LengthUnit", "square units")};
}

QString formatNumber(double value, int digits)
{
    return QString::number(value, 'g', digits);
}

QString quantityText(const ShownQuantity &quantity, int digits)
{
    return formatNumber(quantity.value, digits) + QLatin1Char(' ') + quantity.unit;
}

QString lengthText(double units, LengthUnit unit)
{
    return quantityText(shownLength(units, unit), 6);
}

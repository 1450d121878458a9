// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

// The unit a scan's coordinates are measured in. Lengths are shown in millimetres whatever the
// unit, converted; where the unit is unknown, in "units" as they are.
enum class LengthUnit
{
    Millimetre,
    Centimetre,
    Metre,
    Inch,
    Unknown
};

// Every unit, in the order the window lists them.
constexpr std::array<LengthUnit, 5> allLengthUnits{LengthUnit::Millimetre, LengthUnit::Centimetre,
                                                   LengthUnit::Metre, LengthUnit::Inch,
                                                   LengthUnit::Unknown};

// Millimetres in one unit; none when the unit is unknown.
std::optional<double> millimetresPerUnit(LengthUnit unit);

// The unit's name in settings files and on the command line: "mm", "cm", "m", "in", "unknown".
QString unitKey(LengthUnit unit);
// The unit a key names; none for any other text.
std::optional<LengthUnit> unitFromKey(const QString &key);

// The unit of a scan that states none, from the diagonal of its bounding box in its own units:
// an artefact less than 5 across is taken to be measured in metres, anything else (an empty scan
// too) in millimetres.
LengthUnit guessedUnit(double boxDiagonal);

// A quantity as the window shows it: a number and the words after it.
struct ShownQuantity
{
    double value = 0;
    QString unit; // "mm", "units", "square centimeters", "square units"
};

// A length of `units` scan units: in millimetres, or in units where the unit is unknown.
ShownQuantity shownLength(double units, LengthUnit unit);
// An area of `squareUnits` square scan units: in square centimetres, or square units.
ShownQuantity shownArea(double squareUnits, LengthUnit unit);

// A number as the window writes it: `digits` significant digits, trailing zeros dropped, exponent
// notation where that is shorter; the same in every locale.
QString formatNumber(double value, int digits);

// A quantity with its unit: "259.9 mm".
QString quantityText(const ShownQuantity &quantity, int digits);

// A length of `units` scan units as the Information box and the command line show it: six
// significant digits, "0.2599" metres read "259.9 mm".
QString lengthText(double units, LengthUnit unit);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMatrix4x4>
#include <QString>
#include <QVector4D>

#include <string_view>

// The number forms of the settings file. Writing is locale-free; reading takes the C locale's
// forms (blanks around and a sign allowed), and text that is not a finite number reads as 0.

// C's %.16g, for values the file keeps in double precision.
QString doubleToString(double value);
// C's %.6g.
QString floatToString(float value);
float stringToFloat(std::string_view text);
float stringToFloat(const QString &text);
// Base 10; one too large for an int reads as 0.
int stringToInt(std::string_view text);
int stringToInt(const QString &text);

// x, y, z, w in the float form, joined by ",".
QString vectorToString(const QVector4D &vector);
// The four rows, each as vectorToString, joined by ",": sixteen numbers row by row.
QString matrixToString(const QMatrix4x4 &matrix);
// The first four numbers of a list separated by "," (empty parts dropped); missing ones are 0.
QVector4D stringToVector(const QString &text);
// The first sixteen numbers of such a list, row by row; missing ones are 0.
QMatrix4x4 stringToMatrix(const QString &text);

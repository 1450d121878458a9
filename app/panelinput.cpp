// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panelinput.h"

#include <QLocale>

#include <cmath>

float customRotationStep(const QString &text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const float step = float(c.toDouble(text.trimmed(), &ok));
    return ok && std::isfinite(step) ? step : 0;
}

ParameterEntry parameterEntry(const QString &text, int maximum)
{
    const int value = text.trimmed().toInt(nullptr, 10); // 0 for what is no int
    if (value < 0)
        return {0, QStringLiteral("0")};
    if (value > maximum)
        return {maximum, QString::number(maximum)};
    return {value, std::nullopt};
}

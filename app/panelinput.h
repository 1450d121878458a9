// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The custom rotation step typed into the panel: the text read as a number in the C locale
// (point as decimal separator, optional exponent, no group separators, blanks around allowed),
// rounded to single precision. Text that is no finite number gives 0; any other value is kept
// whole (turns reduce it to its remainder where they are periodic).
float customRotationStep(const QString &text);

// An enhancement parameter typed into its field, as the panel takes it when editing ends.
struct ParameterEntry
{
    int value; // within 0..maximum
    std::optional<QString>
        shownText; // the text to show instead, when the typed one was out of range
};

// The text read as a base-10 integer (blanks around and a sign allowed; other text, or a number
// too large for an int, reads as 0); below 0 the field shows "0", above `maximum` the maximum.
ParameterEntry parameterEntry(const QString &text, int maximum);

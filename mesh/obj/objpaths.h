// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The file that a name in an OBJ or MTL file refers to, relative to `directory` unless absolute.
// Exporters on Windows write "\" between folders and change letter case freely, and many name
// the place on their own disk: "\" is taken for "/", a name not found as written is looked for
// in any letter case, then by its last component alone in `directory`. Empty when none is found.
QString findReferencedFile(const QString &directory, const QString &name);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every widget class the window's form uses.
#include <QtWidgets>

// The child of `parent` named `name` (at any depth) as a T: the tests reach the window's widgets
// through the names its form gives them. Stops the test program when there is none, which only a
// renamed widget causes.
template <typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

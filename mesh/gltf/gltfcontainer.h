// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Whether the bytes begin as a binary glTF (GLB) file does.
bool isGlb(const QByteArray &file);

// Splits a GLB file into its JSON chunk and its binary chunk (null when it has none); both refer
// to the file's bytes, which must outlive them. Empty on success, else what is wrong.
QString splitGlb(const QByteArray &file, QByteArray &json, QByteArray &binary);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/settings.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The settings as the text of a settings file: XML in UTF-8 without a declaration, one element per
// line, indented by one space per level, all data in attributes, attributes in a fixed order.
QByteArray settingsToXml(const Settings &settings);

// The settings a settings file's text holds; none when it is not well-formed XML, nests elements
// deeper than 256 levels or has entities expand beyond its own size (4 MB in a small file):
// `error` then says where and why. Elements count where the format puts them, the first of a
// name; what the text lacks reads as 0, off or empty, numbers that are not finite as 0; what it
// holds beyond is ignored.
std::optional<Settings> settingsFromXml(const QByteArray &text, QString *error = nullptr);

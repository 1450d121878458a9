// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/settings.h"

#include <QByteArray>
#include <QString>

// The settings file of a mesh: its directory and base name followed by ".xml".
QString settingsFileName(const QString &basePath);

// Larger files are refused unread: the settings of a million points take a few tens of MB.
constexpr qint64 maxSettingsFileSize = qint64(64) << 20;

// What the Open command finds in a settings file.
struct SettingsFileRead
{
    enum class Status
    {
        Absent,
        // It exists but is not read: not a regular file (a folder, a pipe, a device), larger than
        // maxSettingsFileSize, or not readable.
        CannotOpen,
        Malformed, // not well-formed XML, or refused by the reader (see settingsFromXml)
        Read
    };
    Status status = Status::Absent;
    Settings settings; // when read
    QString problem;   // why it could not be read: from the system, the XML parser or the checks
    QByteArray fingerprint; // of the bytes read (Malformed, Read), see settingsFingerprint
};
SettingsFileRead readSettingsFile(const QString &fileName);

// Identifies the contents of a settings file, so that Save can tell whether the file is still the
// one this session read or wrote.
QByteArray settingsFingerprint(const QByteArray &text);
// Of the file as it is now; empty when there is no regular file of at most maxSettingsFileSize
// that can be read.
QByteArray settingsFileFingerprint(const QString &fileName);

// Replaces the file by `text` as a whole: the text goes into a new file beside it, which takes the
// old one's place only once all of it is written, so a failure leaves the old file as it was.
// Empty on success, else why it failed.
QString writeSettingsFile(const QString &fileName, const QByteArray &text);

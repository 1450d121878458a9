#pragma once

#include "files/settings.h"

#include <QByteArray>
#include <QString>

// The settings file of a mesh: its directory and base name followed by ".xml".
QString settingsFileName(const QString &basePath);

// What the Open command finds in a settings file.
struct SettingsFileRead
{
    enum class Status
    {
        Absent,
        CannotOpen, // it exists but cannot be opened for reading (a folder, no permission)
        Malformed,  // not well-formed XML
        Read
    };
    Status status = Status::Absent;
    Settings settings; // when read
    QString problem;   // what the system or the XML parser said when it could not be read
};
SettingsFileRead readSettingsFile(const QString &fileName);

// Replaces the file by `text` as a whole: the text goes into a new file beside it, which takes the
// old one's place only once all of it is written, so a failure leaves the old file as it was.
// Empty on success, else why it failed.
QString writeSettingsFile(const QString &fileName, const QByteArray &text);

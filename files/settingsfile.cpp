// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settingsfile.h"

#include "files/replacefile.h"
#include "files/settingscodec.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The bytes of a settings file, or why they are not read. Only a regular file is opened: opening
// a pipe would wait for a writer, a device or a huge file would fill the memory.
std::optional<QByteArray> readWhole(const QString &fileName, QString *problem)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        *problem = QCoreApplication::translate("SettingsFile", "not a regular file");
        return std::nullopt;
    }
    if (info.size() > maxSettingsFileSize) {
        *problem = QCoreApplication::translate("SettingsFile",
                                               "larger than %1 MB, more than settings ever take")
                       .arg(maxSettingsFileSize >> 20);
        return std::nullopt;
    }
    // Binary: text mode would drop the carriage returns' bytes, which UTF-16 needs.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return std::nullopt;
    }
    // Read to the end, no further than the limit: the file may have grown since.
    QByteArray bytes = file.read(maxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *problem = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > maxSettingsFileSize) {
        *problem = QCoreApplication::translate("SettingsFile",
                                               "larger than %1 MB, more than settings ever take")
                       .arg(maxSettingsFileSize >> 20);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

QString settingsFileName(const QString &basePath)
{
    return basePath + QLatin1String(".xml");
}

SettingsFileRead readSettingsFile(const QString &fileName)
{
    SettingsFileRead read;
    if (!QFileInfo::exists(fileName))
        return read;
    const std::optional<QByteArray> text = readWhole(fileName, &read.problem);
    if (!text) {
        read.status = SettingsFileRead::Status::CannotOpen;
        return read;
    }
    read.fingerprint = settingsFingerprint(*text);
    std::optional<Settings> settings = settingsFromXml(*text, &read.problem);
    if (!settings) {
        read.status = SettingsFileRead::Status::Malformed;
        return read;
    }
    read.status = SettingsFileRead::Status::Read;
    read.settings = std::move(*settings);
    return read;
}

QByteArray settingsFingerprint(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

QByteArray settingsFileFingerprint(const QString &fileName)
{
    QString problem;
    const std::optional<QByteArray> text = readWhole(fileName, &problem);
    return text ? settingsFingerprint(*text) : QByteArray();
}

QString writeSettingsFile(const QString &fileName, const QByteArray &text)
{
    return replaceFile(fileName, text, QIODevice::Text);
}

#include "files/settingsfile.h"

#include "files/settingscodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString settingsFileName(const QString &basePath)
{
    return basePath + QLatin1String(".xml");
}

SettingsFileRead readSettingsFile(const QString &fileName)
{
    SettingsFileRead read;
    if (!QFileInfo::exists(fileName))
        return read;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        read.status = SettingsFileRead::Status::CannotOpen;
        read.problem = file.errorString();
        return read;
    }
    std::optional<Settings> settings = settingsFromXml(file.readAll(), &read.problem);
    if (!settings) {
        read.status = SettingsFileRead::Status::Malformed;
        return read;
    }
    read.status = SettingsFileRead::Status::Read;
    read.settings = std::move(*settings);
    return read;
}

QString writeSettingsFile(const QString &fileName, const QByteArray &text)
{
    QSaveFile file(fileName);
    // Unbuffered: a buffered QFileDevice loses the tail of a short write (a full disk) in its
    // flush and still commits; a direct write says how much the disk took.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 written = file.write(text);
    if (written != text.size()) {
        // Not committed, the new file is discarded.
        if (file.error() != QFileDevice::NoError)
            return file.errorString();
        return QCoreApplication::translate("SettingsFile", "only %1 of %2 bytes could be written")
            .arg(written)
            .arg(text.size());
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

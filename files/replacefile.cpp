// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/replacefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

// Writes `contents` to `file`, opened for writing, and says why not all of it went. A short
// write is followed by another for the rest, which tells the reason (a full disk, say).
QString writeAll(QFileDevice &file, const QByteArray &contents)
{
    qint64 written = 0;
    while (written < contents.size()) {
        const qint64 more = file.write(contents.constData() + written, contents.size() - written);
        if (more <= 0)
            break;
        written += more;
    }
    if (written == contents.size())
        return QString();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QCoreApplication::translate("SettingsFile", "only %1 of %2 bytes could be written")
        .arg(written)
        .arg(contents.size());
}

} // namespace

QString replaceFile(const QString &fileName, const QByteArray &contents, QIODevice::OpenMode mode)
{
    // Unbuffered: a buffered QFileDevice loses the tail of a short write (a full disk) in its
    // flush and still commits; a direct write says how much the disk took.
    mode |= QIODevice::WriteOnly | QIODevice::Unbuffered;
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        // A new file beside a device (reached through a link, say) would take its place: the
        // device is written to. Opening a pipe would wait for a reader.
        struct stat status;
        if (stat(QFile::encodeName(fileName).constData(), &status) == 0 && !S_ISCHR(status.st_mode))
            return QCoreApplication::translate("SettingsFile", "not a regular file");
        QFile device(fileName);
        return device.open(mode) ? writeAll(device, contents) : device.errorString();
    }
    QSaveFile file(fileName);
    if (!file.open(mode))
        return file.errorString();
    const QString problem = writeAll(file, contents);
    if (!problem.isEmpty())
        return problem; // not committed: the new file is discarded
    if (!file.commit())
        return file.errorString();
    return QString();
}

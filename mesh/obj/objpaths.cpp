// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objpaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// The file of that name in the directory, in any letter case; empty when there is none.
QString inAnyCase(const QString &path)
{
    const QFileInfo info(path);
    const QDir directory = info.dir();
    const QStringList entries = directory.entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return directory.filePath(entry);
    }
    return {};
}

} // namespace

QString findReferencedFile(const QString &directory, const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return {};
    const bool windowsDrive = path.size() > 2 && path[1] == QLatin1Char(':');
    const QString written =
        QDir::isAbsolutePath(path) || windowsDrive ? path : QDir(directory).filePath(path);
    if (isFile(written))
        return QDir::cleanPath(written);
    for (const QString &candidate :
         {written, QDir(directory).filePath(QFileInfo(path).fileName())}) {
        if (isFile(candidate))
            return QDir::cleanPath(candidate);
        const QString found = inAnyCase(candidate);
        if (!found.isEmpty())
            return QDir::cleanPath(found);
    }
    return {};
}

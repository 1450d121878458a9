// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Replaces the file by `contents` as a whole: they go into a new file beside it, which takes the
// old one's place only once all of them are written, so a failure (a full disk, say) leaves the
// old file as it was. A character device at that name (/dev/null, say) is written to directly.
// Empty on success, else why it failed, as the system says it.
QString replaceFile(const QString &fileName, const QByteArray &contents,
                    QIODevice::OpenMode mode = {});

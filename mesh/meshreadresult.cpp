// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/meshreadresult.h"

#include <QCoreApplication>
#include <cstdio>

QString nonFiniteTrianglesWarning(qsizetype count)
{
    return QCoreApplication::translate("MeshReader",
                                       "Triangles skipped (a corner is not a finite number): %1")
        .arg(count);
}

MeshReadResult unopenedRead(const QString &reason)
{
    MeshReadResult result;
    result.error =
        QCoreApplication::translate("MeshReader", "Cannot open the file: %1").arg(reason);
    return result;
}

MeshReadResult cancelledRead()
{
    MeshReadResult result;
    result.error = QCoreApplication::translate("MeshReader", "Reading was cancelled");
    return result;
}

QString quotedWord(QByteArrayView word)
{
    QString visible = QStringLiteral("'");
    for (const char c : word) {
        if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            visible += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        else
            visible += QLatin1Char(c);
    }
    return visible + QLatin1Char('\'');
}

void reportReadMessages(const MeshReadResult &result, const QString &fileName)
{
    const QByteArray name = fileName.toLocal8Bit();
    for (const QString &warning : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", name.constData(), qPrintable(warning));
    if (!result.ok())
        std::fprintf(stderr, "%s: error: %s\n", name.constData(), qPrintable(result.error));
}

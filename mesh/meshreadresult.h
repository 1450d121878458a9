// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Outcome of reading one mesh file. On failure `error` says what is wrong and where, and
// `geometry` must not be used.
struct MeshReadResult
{
    MeshGeometry geometry;
    QString error;
    QStringList warnings;

    bool ok() const { return error.isEmpty(); }
};

// The warning that `count` triangles were left out because a corner has a coordinate that is no
// finite number (scanners write nan or inf for missing samples).
QString nonFiniteTrianglesWarning(qsizetype count);

// The result of a read whose file could not be opened, for the given reason.
MeshReadResult unopenedRead(const QString &reason);

// The result of a read that was cancelled through its ReadProgress.
MeshReadResult cancelledRead();

// A word of a file as a message quotes it: in single quotes, with bytes other than printable
// ASCII shown as \xNN, so that a binary file's bytes cannot garble the message.
QString quotedWord(QByteArrayView word);

// Writes the result's error and warnings to standard error, each prefixed with the file name.
void reportReadMessages(const MeshReadResult &result, const QString &fileName);

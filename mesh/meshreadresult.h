#pragma once

#include "mesh/meshgeometry.h"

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

// The result of a read that was cancelled through its ReadProgress.
MeshReadResult cancelledRead();

// Writes the result's error and warnings to standard error, each prefixed with the file name.
void reportReadMessages(const MeshReadResult &result, const QString &fileName);

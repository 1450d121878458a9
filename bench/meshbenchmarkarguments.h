// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

// What a benchmark on one mesh file was asked for: `NAME [--runs N] MESH`.
struct MeshBenchmarkArguments
{
    int runs = 5;
    QString mesh;
};

// Parses the application's arguments, with --help describing the program as `description` and a
// run as `run` ("Repaints", say). Wrong arguments print the usage and give none.
std::optional<MeshBenchmarkArguments> parseMeshBenchmarkArguments(const QCoreApplication &app,
                                                                  const QString &description,
                                                                  const QString &run);

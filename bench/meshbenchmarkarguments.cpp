// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/meshbenchmarkarguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

std::optional<MeshBenchmarkArguments> parseMeshBenchmarkArguments(const QCoreApplication &app,
                                                                  const QString &description,
                                                                  const QString &run)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("%1 to measure (default 5).").arg(run),
                                        QStringLiteral("N"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.addPositionalArgument(QStringLiteral("MESH"), QStringLiteral("A mesh file."));
    parser.process(app);
    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    if (!ok || runs < 1 || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: %s [--runs N] MESH\n",
                     qPrintable(QCoreApplication::applicationName()));
        return std::nullopt;
    }
    return MeshBenchmarkArguments{runs, parser.positionalArguments().constFirst()};
}

// orvanex-generate: writes a generated mesh file, for benchmarks and as the bundled sample.

#include "generators/heightfield.h"
#include "generators/meshwriter.h"
#include "generators/tablet.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <limits>

static int fail(const QString &message)
{
    std::fprintf(stderr, "orvanex-generate: %s\n", qPrintable(message));
    return 1;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a generated mesh: a coloured height field like a terrain scan, or "
                       "the sample clay tablet."));
    parser.addHelpOption();
    const QCommandLineOption trianglesOption(
        QStringLiteral("triangles"),
        QStringLiteral("About how many triangles (height field: 1000000, tablet: %1).")
            .arg(defaultTabletTriangles),
        QStringLiteral("N"));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("ply-le, ply-be, ply-ascii or stl."),
                                          QStringLiteral("FORMAT"));
    parser.addOption(trianglesOption);
    parser.addOption(formatOption);
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("heightfield or tablet"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The file to write."));
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return fail(QStringLiteral("expected a kind and an output file; see --help"));
    const QString kind = arguments[0];
    if (kind != QLatin1String("heightfield") && kind != QLatin1String("tablet"))
        return fail(QStringLiteral("unknown kind \"%1\": heightfield or tablet").arg(kind));
    if (!parser.isSet(formatOption))
        return fail(QStringLiteral("--format is required: ply-le, ply-be, ply-ascii or stl"));
    const auto format = meshFileFormatNamed(parser.value(formatOption));
    if (!format)
        return fail(QStringLiteral("unknown format \"%1\": ply-le, ply-be, ply-ascii or stl")
                        .arg(parser.value(formatOption)));

    const bool tablet = kind == QLatin1String("tablet");
    qint64 triangles = tablet ? defaultTabletTriangles : 1000000;
    if (parser.isSet(trianglesOption)) {
        bool ok = false;
        triangles = parser.value(trianglesOption).toLongLong(&ok);
        // Beyond this the vertex numbers no longer fit the files' 32-bit indices.
        constexpr qint64 limit = std::numeric_limits<qint32>::max();
        if (!ok || triangles < 1 || triangles > limit)
            return fail(
                QStringLiteral("--triangles must be a whole number from 1 to %1").arg(limit));
    }

    const MeshGeometry geometry = tablet ? makeTablet(triangles) : makeHeightField(triangles);
    const QString output = arguments[1];
    const QString error = writeMeshFile(geometry, output, *format);
    if (!error.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    std::printf("%s: %lld vertices, %lld triangles\n", qPrintable(output),
                qint64(geometry.vertices.size()), qint64(geometry.indices.size() / 3));
    return 0;
}

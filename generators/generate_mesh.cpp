// SPDX-License-Identifier: GPL-3.0-or-later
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
        QStringLiteral("Writes a generated mesh: a coloured height field like a terrain scan, the "
                       "same with its colours in a texture as photogrammetry exports it (OBJ "
                       "and PLY write the texture beside the file, GLB inside), the height "
                       "field's points alone as a laser scanner's point cloud, or the sample "
                       "clay tablet."));
    parser.addHelpOption();
    const QCommandLineOption trianglesOption(
        QStringLiteral("triangles"),
        QStringLiteral("About how many triangles (height field: 1000000, tablet: %1; points of "
                       "a point cloud: half as many).")
            .arg(defaultTabletTriangles),
        QStringLiteral("N"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"), QStringLiteral("ply-le, ply-be, ply-ascii, stl, obj or glb."),
        QStringLiteral("FORMAT"));
    parser.addOption(trianglesOption);
    parser.addOption(formatOption);
    parser.addPositionalArgument(
        QStringLiteral("kind"),
        QStringLiteral("heightfield, textured-heightfield, pointcloud or tablet"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The file to write."));
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return fail(QStringLiteral("expected a kind and an output file; see --help"));
    const QString kind = arguments[0];
    const QStringList kinds = {QStringLiteral("heightfield"),
                               QStringLiteral("textured-heightfield"), QStringLiteral("pointcloud"),
                               QStringLiteral("tablet")};
    if (!kinds.contains(kind))
        return fail(QStringLiteral("unknown kind \"%1\": %2").arg(kind, kinds.join(u", ")));
    const QString formats = QStringLiteral("ply-le, ply-be, ply-ascii, stl, obj or glb");
    if (!parser.isSet(formatOption))
        return fail(QStringLiteral("--format is required: %1").arg(formats));
    const auto format = meshFileFormatNamed(parser.value(formatOption));
    if (!format)
        return fail(
            QStringLiteral("unknown format \"%1\": %2").arg(parser.value(formatOption), formats));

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

    MeshGeometry geometry;
    if (tablet)
        geometry = makeTablet(triangles);
    else if (kind == QLatin1String("textured-heightfield"))
        geometry = makeTexturedHeightField(triangles);
    else if (kind == QLatin1String("pointcloud"))
        geometry = makePointCloud(triangles / 2);
    else
        geometry = makeHeightField(triangles);
    const QString output = arguments[1];
    const QString error = writeMeshFile(geometry, output, *format);
    if (!error.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    std::printf("%s: %lld vertices, %lld triangles\n", qPrintable(output),
                qint64(geometry.vertices.size()), qint64(geometry.indices.size() / 3));
    return 0;
}

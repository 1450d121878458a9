// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshfile.h"

#include "mesh/gltf/gltfreader.h"
#include "mesh/joincorners.h"
#include "mesh/mesh.h"
#include "mesh/meshloaders.h"
#include "mesh/obj/objreader.h"
#include "mesh/ply/plyreader.h"
#include "mesh/stl/stlreader.h"

#include <QFileInfo>

QStringList meshFileSuffixes()
{
    return {QStringLiteral("ply"), QStringLiteral("stl"), QStringLiteral("obj"),
            QStringLiteral("gltf"), QStringLiteral("glb")};
}

namespace {

enum class Format
{
    Ply,
    Obj,
    Gltf,
    Stl
};

Format formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ply"))
        return Format::Ply;
    if (suffix == QLatin1String("obj"))
        return Format::Obj;
    if (suffix == QLatin1String("gltf") || suffix == QLatin1String("glb"))
        return Format::Gltf;
    return Format::Stl;
}

} // namespace

MeshReadResult readMeshFile(const QString &fileName, ReadProgress *progress)
{
    switch (formatOf(fileName)) {
    case Format::Ply:
        return readPly(fileName, progress);
    case Format::Obj:
        return readObj(fileName, progress);
    case Format::Gltf:
        return readGltf(fileName, progress);
    case Format::Stl:
        break;
    }
    return readStl(fileName, progress);
}

void applyReadOptions(MeshReadResult &result, const QString &fileName,
                      const MeshReadOptions &options)
{
    if (result.ok() && options.joinStlCorners && formatOf(fileName) == Format::Stl)
        joinIdenticalCorners(result.geometry);
}

int loadMeshFile(Mesh &mesh, const QString &fileName, const MeshReadOptions &options)
{
    MeshReadResult result = readMeshFile(fileName);
    applyReadOptions(result, fileName, options);
    return mesh.apply(std::move(result), fileName);
}

QString basePathOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A bare file name stays bare: the start-up mesh's settings are "input_klein.xml".
    if (!fileName.contains(QLatin1Char('/')))
        return info.baseName();
    return info.path() + QLatin1Char('/') + info.baseName();
}

StartupMesh loadStartupMesh(Mesh &mesh, const QString &meshFile, const MeshReadOptions &options)
{
    if (meshFile.isEmpty()) {
        const QString defaultFile = QStringLiteral("input_klein.ply");
        const bool loaded = QFileInfo::exists(defaultFile) && loadPly(mesh, defaultFile) == 0;
        return {loaded, loaded ? defaultFile : QString(), QStringLiteral("input_klein"), loaded};
    }
    const bool loaded = loadMeshFile(mesh, meshFile, options) == 0;
    return {loaded, meshFile, basePathOf(meshFile), true};
}

QMatrix4x4 centringMatrix(const Mesh &mesh)
{
    QMatrix4x4 matrix;
    matrix.translate(-mesh.center);
    return matrix;
}

OpenedUnit openedUnit(const Mesh &mesh, std::optional<LengthUnit> stated)
{
    return openedUnit(mesh.boxSize, stated);
}

OpenedUnit openedUnit(const QVector3D &extents, std::optional<LengthUnit> stated)
{
    if (stated)
        return {*stated, false};
    return {guessedUnit(double(extents.length())), true};
}

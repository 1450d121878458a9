#include "files/meshfile.h"

#include "mesh/gltf/gltfreader.h"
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

MeshReadResult readMeshFile(const QString &fileName, ReadProgress *progress)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ply"))
        return readPly(fileName, progress);
    if (suffix == QLatin1String("obj"))
        return readObj(fileName, progress);
    if (suffix == QLatin1String("gltf") || suffix == QLatin1String("glb"))
        return readGltf(fileName, progress);
    return readStl(fileName, progress);
}

int loadMeshFile(Mesh &mesh, const QString &fileName)
{
    return mesh.apply(readMeshFile(fileName), fileName);
}

QString basePathOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A bare file name stays bare: the start-up mesh's settings are "input_klein.xml".
    if (!fileName.contains(QLatin1Char('/')))
        return info.baseName();
    return info.path() + QLatin1Char('/') + info.baseName();
}

StartupMesh loadStartupMesh(Mesh &mesh, const QString &meshFile)
{
    if (meshFile.isEmpty()) {
        const QString defaultFile = QStringLiteral("input_klein.ply");
        const bool loaded = QFileInfo::exists(defaultFile) && loadPly(mesh, defaultFile) == 0;
        return {loaded, loaded ? defaultFile : QString(), QStringLiteral("input_klein"), loaded};
    }
    const bool loaded = loadMeshFile(mesh, meshFile) == 0;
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
    if (stated)
        return {*stated, false};
    return {guessedUnit(double(mesh.extents(QMatrix4x4()).length())), true};
}

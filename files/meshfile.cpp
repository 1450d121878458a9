#include "files/meshfile.h"

#include "mesh/mesh.h"
#include "mesh/meshloaders.h"
#include "mesh/ply/plyreader.h"
#include "mesh/stl/stlreader.h"

#include <QFileInfo>

MeshReadResult readMeshFile(const QString &fileName, ReadProgress *progress)
{
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("ply"))
        return readPly(fileName, progress);
    return readStl(fileName, progress);
}

int loadMeshFile(Mesh &mesh, const QString &fileName)
{
    return mesh.apply(readMeshFile(fileName), fileName);
}

QString basePathOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.baseName();
}

StartupMesh loadStartupMesh(Mesh &mesh, const QString &meshFile)
{
    if (meshFile.isEmpty()) {
        const QString defaultFile = QStringLiteral("input_klein.ply");
        const bool present = QFileInfo::exists(defaultFile);
        return {present && loadPly(mesh, defaultFile) == 0, QStringLiteral("input_klein"), false};
    }
    return {loadMeshFile(mesh, meshFile) == 0, basePathOf(meshFile), true};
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

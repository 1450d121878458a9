#include "files/meshfile.h"

#include "mesh/mesh.h"

#include <QFileInfo>

int loadMeshFile(Mesh &mesh, const QString &fileName)
{
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("ply"))
        return loadPly(mesh, fileName);
    return mesh.loadStl(fileName);
}

QString basePathOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.baseName();
}

QMatrix4x4 centringMatrix(const Mesh &mesh)
{
    QMatrix4x4 matrix;
    matrix.translate(-mesh.center);
    return matrix;
}

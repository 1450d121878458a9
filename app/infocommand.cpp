#include "app/infocommand.h"

#include "app/meshinfo.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"

#include <QTextStream>

int printMeshInfo(const QStringList &files, QTextStream &out)
{
    int status = 0;
    for (const QString &file : files) {
        Mesh mesh;
        if (loadMeshFile(mesh, file) != 0) {
            status = 1;
            continue;
        }
        const MeshInfo info = meshInfo(mesh, centringMatrix(mesh));
        out << file << '\n'
            << "  Triangles: " << info.triangles << '\n'
            << "  Vertices: " << mesh.vertices.size() << '\n'
            << "  Height: " << formatLength(info.height) << '\n'
            << "  Width: " << formatLength(info.width) << '\n'
            << "  Depth: " << formatLength(info.depth) << '\n';
        out.flush();
    }
    return status;
}

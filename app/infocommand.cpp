#include "app/infocommand.h"

#include "app/meshinfo.h"
#include "app/readoptions.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"

#include <QTextStream>

int printMeshInfo(const QStringList &files, QTextStream &out)
{
    const MeshReadOptions options = rememberedReadOptions();
    int status = 0;
    for (const QString &file : files) {
        Mesh mesh;
        if (loadMeshFile(mesh, file, options) != 0) {
            status = 1;
            continue;
        }
        const MeshInfo info = meshInfo(mesh, centringMatrix(mesh));
        out << file << '\n';
        if (mesh.isPointCloud())
            out << "  Points: " << mesh.vertices.size() << '\n';
        else
            out << "  Triangles: " << info.triangles << '\n'
                << "  Vertices: " << mesh.vertices.size() << '\n';
        out << "  Height: " << formatLength(info.height) << '\n'
            << "  Width: " << formatLength(info.width) << '\n'
            << "  Depth: " << formatLength(info.depth) << '\n';
        out.flush();
    }
    return status;
}

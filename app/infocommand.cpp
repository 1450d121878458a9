// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/infocommand.h"

#include "app/meshinfo.h"
#include "app/readoptions.h"
#include "files/meshfile.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"

#include <QTextStream>

int printMeshInfo(const QStringList &files, QTextStream &out, std::optional<LengthUnit> unit)
{
    const MeshReadOptions options = rememberedReadOptions();
    int status = 0;
    for (const QString &file : files) {
        Mesh mesh;
        if (loadMeshFile(mesh, file, options) != 0) {
            status = 1;
            continue;
        }
        // The unit as the window would take it, unless given: stated beside the file, else
        // guessed.
        const SettingsFileRead read = readSettingsFile(settingsFileName(basePathOf(file)));
        const OpenedUnit opened = openedUnit(
            mesh, unit ? unit
                       : (read.status == SettingsFileRead::Status::Read ? read.settings.lengthUnit
                                                                        : std::nullopt));
        mesh.lengthUnit = opened.unit;
        const MeshInfo info = meshInfo(mesh, centringMatrix(mesh));
        out << file << '\n';
        if (mesh.isPointCloud())
            out << "  Points: " << mesh.vertices.size() << '\n';
        else
            out << "  Triangles: " << info.triangles << '\n'
                << "  Vertices: " << mesh.vertices.size() << '\n';
        out << "  Height: " << lengthText(info.height, mesh.lengthUnit) << '\n'
            << "  Width: " << lengthText(info.width, mesh.lengthUnit) << '\n'
            << "  Depth: " << lengthText(info.depth, mesh.lengthUnit) << '\n'
            << "  Unit: " << unitKey(mesh.lengthUnit)
            << (opened.guessed && opened.unit == LengthUnit::Metre
                    ? " (guessed: less than 5 units across)"
                    : "")
            << '\n';
        out.flush();
    }
    return status;
}

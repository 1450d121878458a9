// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/infocommand.h"

#include "app/readoptions.h"
#include "files/meshfile.h"
#include "files/settingsfile.h"
#include "mesh/meshtextures.h"
#include "mesh/vertexbounds.h"

#include <QTextStream>

int printMeshInfo(const QStringList &files, QTextStream &out, std::optional<LengthUnit> unit)
{
    const MeshReadOptions options = rememberedReadOptions();
    int status = 0;
    for (const QString &file : files) {
        // Read as the window reads it, with its messages, but without building the normals and
        // the rest that the window derives, or decoding the textures: only what is printed is
        // worked out.
        MeshReadResult read = readMeshFile(file);
        applyReadOptions(read, file, options);
        if (read.ok())
            read.warnings << checkTextures(read.geometry.materials);
        reportReadMessages(read, file);
        if (!read.ok()) {
            status = 1;
            continue;
        }
        const MeshGeometry &geometry = read.geometry;
        const VertexBounds bounds = vertexBounds(geometry.vertices);
        // The unit as the window would take it, unless given: stated beside the file, else
        // guessed.
        const SettingsFileRead settings = readSettingsFile(settingsFileName(basePathOf(file)));
        const OpenedUnit opened =
            openedUnit(bounds.size(), unit ? unit
                                           : (settings.status == SettingsFileRead::Status::Read
                                                  ? settings.settings.lengthUnit
                                                  : std::nullopt));
        // As the window shows the artefact first: centred, unrotated.
        const QVector3D size = bounds.centredSize();
        out << file << '\n';
        if (geometry.isPointCloud())
            out << "  Points: " << geometry.vertices.size() << '\n';
        else
            out << "  Triangles: " << geometry.indices.size() / 3 << '\n'
                << "  Vertices: " << geometry.vertices.size() << '\n';
        out << "  Height: " << lengthText(size.y(), opened.unit) << '\n'
            << "  Width: " << lengthText(size.x(), opened.unit) << '\n'
            << "  Depth: " << lengthText(size.z(), opened.unit) << '\n'
            << "  Unit: " << unitKey(opened.unit)
            << (opened.guessed && opened.unit == LengthUnit::Metre
                    ? " (guessed: less than 5 units across)"
                    : "")
            << '\n';
        out.flush();
    }
    return status;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/exportcommand.h"

#include "files/measurementexport.h"
#include "files/meshfile.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"

#include <QFileInfo>

#include <cstdio>

namespace {

int failure(const QString &message)
{
    std::fprintf(stderr, "orvanex: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int exportMeasurementsOf(const QString &meshFile, const QString &measurementsFile)
{
    if (!isMeasurementFileName(measurementsFile))
        return failure(QStringLiteral("cannot write '%1': the file name must end in .csv or .json")
                           .arg(measurementsFile));
    if (!QFileInfo(meshFile).isFile())
        return failure(QStringLiteral("cannot read the mesh '%1'").arg(meshFile));
    const QString settingsFile = settingsFileName(basePathOf(meshFile));
    const SettingsFileRead read = readSettingsFile(settingsFile);
    switch (read.status) {
    case SettingsFileRead::Status::Absent:
        return failure(QStringLiteral("'%1' has no settings file '%2' with measurements")
                           .arg(meshFile, settingsFile));
    case SettingsFileRead::Status::CannotOpen:
    case SettingsFileRead::Status::Malformed:
        return failure(
            QStringLiteral("cannot read the settings '%1': %2").arg(settingsFile, read.problem));
    case SettingsFileRead::Status::Read:
        break;
    }
    // Nobody is there to agree to another mesh's annotations, which would be tied to this scan.
    const QString meshName = QFileInfo(meshFile).fileName();
    if (!read.settings.meshFile.isEmpty() && read.settings.meshFile != meshName)
        return failure(QStringLiteral("the settings '%1' were saved for '%2', not for '%3'")
                           .arg(settingsFile, read.settings.meshFile, meshName));

    // The unit as the window would take it: stated in the settings, else guessed from the size.
    LengthUnit unit = LengthUnit::Millimetre;
    if (read.settings.lengthUnit) {
        unit = *read.settings.lengthUnit;
    } else {
        Mesh mesh;
        if (loadMeshFile(mesh, meshFile) != 0)
            return 1;
        unit = openedUnit(mesh, std::nullopt).unit;
    }
    const QString problem =
        exportMeasurements(measurementsFile, read.settings.pointClouds, unit, meshFile);
    if (!problem.isEmpty())
        return failure(QStringLiteral("cannot write '%1': %2").arg(measurementsFile, problem));
    return 0;
}

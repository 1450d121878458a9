// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Reads a material library (MTL file): for each "newmtl" its diffuse colour "Kd" and texture
// "map_Kd", whose file is looked for beside the library. Nothing in it stops the mesh from
// opening: what cannot be read, and textures not found, are warnings, which name the library as
// `shownName`. Later materials of the same name replace earlier ones.
void readMtl(const QString &path, const QString &shownName, QHash<QString, MeshMaterial> &materials,
             QStringList &warnings);

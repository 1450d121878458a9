// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QList>
#include <QStringList>

// Decodes the textures of the materials (from their files or their encoded bytes, which are
// dropped then) into their `texture` images. Returns a warning for each texture that cannot be
// read; its material then shows its base colour alone.
QStringList loadTextures(QList<MeshMaterial> &materials);
// The same warnings as far as the images' headers tell, without decoding them: for a report on a
// file, where the pixels are not needed.
QStringList checkTextures(const QList<MeshMaterial> &materials);

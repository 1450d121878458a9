// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/geometryidentity.h"

#include "mesh/mesh.h"

GeometryIdentity GeometryIdentity::of(const Mesh &mesh)
{
    return {&mesh, mesh.geometryGeneration, mesh.vertices.constData(), mesh.indices.constData()};
}

bool GeometryIdentity::operator==(const GeometryIdentity &other) const
{
    return mesh == other.mesh && generation == other.generation && vertices == other.vertices &&
           indices == other.indices;
}

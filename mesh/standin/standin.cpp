// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/standin/standin.h"

namespace {

template <typename T> QList<T> gather(const QList<T> &from, const QList<int> &sources)
{
    QList<T> kept;
    kept.reserve(sources.size());
    for (const int source : sources)
        kept.append(from[source]);
    return kept;
}

} // namespace

StandIn::StandIn(const Mesh &full, SimplifiedMesh &&simplified)
    : sourceVertices(std::move(simplified.sourceVertices))
{
    mesh.vertices = gather(full.vertices, sourceVertices);
    mesh.indices = std::move(simplified.indices);
    mesh.normals = gather(full.normals, sourceVertices);
    mesh.center = full.center;
    mesh.boundingRadius = full.boundingRadius;
    mesh.geometryGeneration = full.geometryGeneration;
    recolour(full);
}

void StandIn::recolour(const Mesh &full)
{
    mesh.colors = gather(full.colors, sourceVertices);
    mesh.enhancementFactors = gather(full.enhancementFactors, sourceVertices);
    mesh.flatColor = full.flatColor;
}

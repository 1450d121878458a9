// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/standin/standinbuilder.h"

StandInBuilder::StandInBuilder(qsizetype triangleBudget)
    : budget(triangleBudget)
{}

StandInBuilder::~StandInBuilder()
{
    drop();
}

void StandInBuilder::prepare(const Mesh &mesh)
{
    if (GeometryIdentity::of(mesh) == geometry) {
        if (finished.load(std::memory_order_acquire))
            takeFinishedBuild(mesh);
        return;
    }
    drop();
    geometry = GeometryIdentity::of(mesh);
    if (mesh.triangleCount() <= budget)
        return;
    vertices = mesh.vertices;
    indices = mesh.indices;
    finished = false;
    worker = std::thread([this] {
        built = simplifyMesh(vertices, indices, budget, cancel);
        finished.store(true, std::memory_order_release);
    });
}

const StandIn *StandInBuilder::standIn(const Mesh &mesh)
{
    prepare(mesh);
    return ready ? &*ready : nullptr;
}

void StandInBuilder::recolour(const Mesh &mesh)
{
    if (standIn(mesh))
        ready->recolour(mesh);
}

void StandInBuilder::waitForStandIn()
{
    if (worker.joinable())
        worker.join();
}

void StandInBuilder::takeFinishedBuild(const Mesh &mesh)
{
    waitForStandIn();
    // Geometry of nothing but slivers may simplify to no triangles: then the mesh itself is drawn.
    if (built && !built->indices.isEmpty())
        ready.emplace(mesh, std::move(*built));
    built.reset();
    finished = false;
}

void StandInBuilder::drop()
{
    cancel = true;
    waitForStandIn();
    cancel = false;
    built.reset();
    ready.reset();
    vertices = {};
    indices = {};
    geometry = {};
}

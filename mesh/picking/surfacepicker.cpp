// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/picking/surfacepicker.h"

#include "mesh/mesh.h"
#include "mesh/picking/matrix4d.h"

SurfacePicker::SurfacePicker() = default;

SurfacePicker::~SurfacePicker()
{
    drop();
}

void SurfacePicker::prepare(const Mesh &mesh)
{
    if (GeometryIdentity::of(mesh) == geometry) {
        takeFinishedBuild();
        return;
    }
    drop();
    geometry = GeometryIdentity::of(mesh);
    if (mesh.triangleCount() == 0)
        return;
    // The lists are copied here, in the thread that owns them: the copies share their data, and
    // a later change of the mesh's lists leaves the worker's untouched.
    finished = false;
    worker = std::thread([this, vertices = mesh.vertices, indices = mesh.indices] {
        built = TriangleIndex::build(vertices, indices, cancel);
        finished.store(true, std::memory_order_release);
    });
}

std::optional<SurfaceHit> SurfacePicker::pick(const Mesh &mesh, const Ray &worldRay,
                                              const QMatrix4x4 &artefactMatrix)
{
    prepare(mesh);
    const std::optional<Matrix4d> toMesh = Matrix4d(artefactMatrix).inverted();
    if (!toMesh)
        return std::nullopt;
    const Ray ray = toMesh->mapRay(worldRay);
    return index ? index->castRay(ray)
                 : castRayThroughAllTriangles(mesh.vertices, mesh.indices, ray);
}

bool SurfacePicker::hasIndex(const Mesh &mesh)
{
    prepare(mesh);
    return index != nullptr;
}

void SurfacePicker::waitForIndex()
{
    join();
}

void SurfacePicker::takeFinishedBuild()
{
    if (finished.load(std::memory_order_acquire))
        join();
}

void SurfacePicker::join()
{
    if (!worker.joinable())
        return;
    worker.join();
    index = std::move(built);
}

void SurfacePicker::drop()
{
    cancel = true;
    join();
    cancel = false;
    index.reset();
    geometry = {};
}

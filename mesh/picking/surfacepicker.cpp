#include "mesh/picking/surfacepicker.h"

#include "mesh/mesh.h"
#include "mesh/picking/matrix4d.h"

#include <QThread>

SurfacePicker::SurfacePicker() = default;

SurfacePicker::~SurfacePicker()
{
    drop();
}

bool SurfacePicker::isFor(const Mesh &other) const
{
    return mesh == &other && generation == other.geometryGeneration;
}

void SurfacePicker::prepare(const Mesh &other)
{
    if (isFor(other)) {
        takeFinishedBuild();
        return;
    }
    drop();
    mesh = &other;
    generation = other.geometryGeneration;
    if (other.triangleCount() == 0)
        return;
    // The lists are copied here, in the thread that owns them: the copies share their data, and
    // a later change of the mesh's lists leaves the worker's untouched.
    worker.reset(QThread::create([this, vertices = other.vertices, indices = other.indices] {
        built = TriangleIndex::build(vertices, indices, cancel);
    }));
    // The view's frames and the window come first; picking has its fallback meanwhile.
    worker->start(QThread::IdlePriority);
}

std::optional<SurfaceHit> SurfacePicker::pick(const Mesh &other, const Ray &worldRay,
                                              const QMatrix4x4 &artefactMatrix)
{
    prepare(other);
    const std::optional<Matrix4d> toMesh = Matrix4d(artefactMatrix).inverted();
    if (!toMesh)
        return std::nullopt;
    const Ray ray = toMesh->mapRay(worldRay);
    return index ? index->castRay(ray)
                 : castRayThroughAllTriangles(other.vertices, other.indices, ray);
}

bool SurfacePicker::hasIndex(const Mesh &other)
{
    prepare(other);
    return index != nullptr;
}

void SurfacePicker::waitForIndex()
{
    if (worker)
        worker->wait();
    takeFinishedBuild();
}

void SurfacePicker::takeFinishedBuild()
{
    if (!worker || !worker->isFinished())
        return;
    worker->wait(); // joins the thread, so its writes are seen here
    index = std::move(built);
    worker.reset();
}

void SurfacePicker::drop()
{
    if (worker) {
        cancel = true;
        worker->wait();
        worker.reset();
        cancel = false;
    }
    built.reset();
    index.reset();
    mesh = nullptr;
}

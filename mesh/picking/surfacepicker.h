// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/geometryidentity.h"
#include "mesh/picking/raycast.h"
#include "mesh/picking/triangleindex.h"

#include <QMatrix4x4>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class Mesh;

// Finds the surface point under a picking ray. A worker thread builds the triangle index of the
// mesh's geometry; until it is ready, and for geometry it was not built for, every triangle is
// tested instead, with the same result. The picker owns the worker: destroying it stops a build
// under way and waits for the thread.
class SurfacePicker
{
public:
    SurfacePicker();
    ~SurfacePicker();
    SurfacePicker(const SurfacePicker &) = delete;
    SurfacePicker &operator=(const SurfacePicker &) = delete;

    // Starts building the index of the mesh's geometry in the background, unless it is built or
    // being built already; an index of other geometry is dropped first.
    void prepare(const Mesh &mesh);

    // The nearest hit at t > 0 of a ray in world coordinates on the mesh that `artefactMatrix`
    // places in the world; t along the world ray, the point in mesh coordinates.
    std::optional<SurfaceHit> pick(const Mesh &mesh, const Ray &worldRay,
                                   const QMatrix4x4 &artefactMatrix);

    // Whether picks on the mesh's present geometry go through the index.
    bool hasIndex(const Mesh &mesh);
    // Waits for the build under way, if any.
    void waitForIndex();

private:
    void takeFinishedBuild();
    // Waits for the worker, if there is one, and takes what it built.
    void join();
    void drop();

    GeometryIdentity geometry; // of `index` or the build under way; the index shares its lists
    std::unique_ptr<TriangleIndex> index;
    std::thread worker;
    std::unique_ptr<TriangleIndex> built; // written by the worker, read once it is joined
    std::atomic<bool> finished{false};
    std::atomic<bool> cancel{false};
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/geometryidentity.h"
#include "mesh/standin/standin.h"

#include <atomic>
#include <optional>
#include <thread>

// Builds the stand-in of a mesh's geometry on a worker thread. A mesh of at most
// `triangleBudget` triangles draws fast enough itself and gets none. The builder owns the worker:
// new geometry, and destroying the builder, stop a build under way and wait for its thread.
class StandInBuilder
{
public:
    // One frame of this many triangles takes about 0.05 s on a software renderer at 1024 x 768,
    // lit by four lights, on two cores (bench/run-standin-benchmark); a third of that goes to the
    // pixels whatever the triangles.
    static constexpr qsizetype frameBudget = 100000;

    explicit StandInBuilder(qsizetype triangleBudget = frameBudget);
    ~StandInBuilder();
    StandInBuilder(const StandInBuilder &) = delete;
    StandInBuilder &operator=(const StandInBuilder &) = delete;

    // Starts building the stand-in of the mesh's geometry in the background, unless it is built
    // or being built already or the mesh is small; a stand-in of other geometry is dropped first.
    void prepare(const Mesh &mesh);
    // The stand-in of the mesh's present geometry once it is built, else null.
    const StandIn *standIn(const Mesh &mesh);
    // Takes the mesh's colours and enhancement factors into its stand-in, if there is one.
    void recolour(const Mesh &mesh);
    // Waits for the build under way, if any.
    void waitForStandIn();

private:
    void takeFinishedBuild(const Mesh &mesh);
    void drop();

    qsizetype budget;
    GeometryIdentity geometry; // of `built` and `ready` or the build under way
    // The geometry's lists, shared: while they are held here, a change in place detaches them.
    QList<QVector3D> vertices;
    QList<int> indices;
    std::thread worker;
    std::optional<SimplifiedMesh> built; // written by the worker, read once it is joined
    std::atomic<bool> finished{false};
    std::atomic<bool> cancel{false};
    std::optional<StandIn> ready;
};

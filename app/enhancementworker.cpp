// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/enhancementworker.h"

#include "mesh/mesh.h"

#include <utility>

EnhancementWorker::EnhancementWorker(Mesh &shownMesh, QObject *parent)
    : QObject(parent)
    , mesh(shownMesh)
{
    connect(this, &EnhancementWorker::computed, this, &EnhancementWorker::finish,
            Qt::QueuedConnection);
}

EnhancementWorker::~EnhancementWorker()
{
    if (worker.joinable())
        worker.join();
}

void EnhancementWorker::request(int mode, int strength, int smooth)
{
    if (worker.joinable()) {
        pending = Request{mode, strength, smooth};
        return;
    }
    if (mesh.vertices.size() <= inlineVertices) {
        mesh.enhance(mode, strength, smooth);
        emit enhanced();
        return;
    }
    start({mode, strength, smooth});
}

void EnhancementWorker::start(const Request &request)
{
    // The copy shares the lists; the neighbour lists, built once and large, move over and back.
    NeighbourLists neighbours = std::exchange(mesh.neighbours, {});
    work = std::make_unique<Mesh>(mesh);
    work->neighbours = std::move(neighbours);
    worker = std::thread([this, request] {
        work->enhance(request.mode, request.strength, request.smooth);
        emit computed(QPrivateSignal());
    });
}

void EnhancementWorker::finish()
{
    worker.join();
    // Factors of a geometry replaced meanwhile are dropped.
    const bool taken = mesh.takeEnhancement(*work);
    work.reset();
    if (taken)
        emit enhanced();
    if (const std::optional<Request> next = std::exchange(pending, std::nullopt))
        request(next->mode, next->strength, next->smooth);
}

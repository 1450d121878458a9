// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <thread>

class Mesh;

// Computes the enhancement factors of the window's mesh: a small mesh's at once, a large one's on
// a worker thread, so that the window stays responsive. One computation runs at a time; requests
// meanwhile wait, and only the last of them is computed.
class EnhancementWorker : public QObject
{
    Q_OBJECT

public:
    // A mesh of this many vertices takes about 20 ms on one core.
    static constexpr qsizetype defaultInlineVertices = 200000;

    explicit EnhancementWorker(Mesh &mesh, QObject *parent = nullptr);
    // Waits for the computation under way.
    ~EnhancementWorker() override;

    // Meshes of more vertices are enhanced on the worker.
    void setInlineVertices(qsizetype vertices) { inlineVertices = vertices; }
    // Modes and parameters as Mesh::enhance takes them.
    void request(int mode, int strength, int smooth);
    // Whether a computation runs or waits.
    bool busy() const { return worker.joinable() || pending.has_value(); }

signals:
    // The mesh has new enhancement factors: those of the last request, or of an earlier one
    // while the last waits.
    void enhanced();
    // From the worker thread: its computation has ended. A signal, not a posted functor, so that
    // nothing the worker allocates is read on this side before the thread is joined.
    void computed(QPrivateSignal);

private:
    struct Request
    {
        int mode;
        int strength;
        int smooth;
    };
    void start(const Request &request);
    void finish();

    Mesh &mesh;
    qsizetype inlineVertices = defaultInlineVertices;
    std::thread worker;
    std::unique_ptr<Mesh> work; // the mesh's copy the worker enhances; shares its lists
    std::optional<Request> pending;
};

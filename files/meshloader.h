// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "mesh/readprogress.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <list>
#include <thread>

// A mesh read on a worker thread with all its derived data and decoded textures, for the GUI's
// mesh to take over.
struct LoadedMesh
{
    QString fileName;
    Mesh mesh; // empty unless ok()
    QString error;
    QStringList warnings;

    bool ok() const { return error.isEmpty(); }
};

// Reads mesh files on worker threads, so that the window stays responsive while a large scan
// loads. One read is current at a time; a cancelled read is abandoned at once and its thread ends
// on its own within one read buffer (or after the derived data it is computing).
class MeshLoader : public QObject
{
    Q_OBJECT

public:
    using Reader = std::function<MeshReadResult(const QString &fileName, ReadProgress *progress)>;

    explicit MeshLoader(QObject *parent = nullptr);
    // Cancels every read still running and waits for its thread.
    ~MeshLoader() override;

    // Reads with `reader` from now on (a test slows it down).
    void setReader(Reader reader);
    // Applies these to the reads started from now on.
    void setOptions(const MeshReadOptions &options);

    // Starts reading the file; finished() follows in this object's thread. A read still running is
    // cancelled.
    void start(const QString &fileName);
    // Abandons the current read: cancelled() follows at once, finished() never comes for it.
    void cancel();
    bool isLoading() const { return current != nullptr; }
    // How much of the current read's file has been read, -1 while unknown.
    double fraction() const;
    // Worker threads not ended yet, abandoned ones included.
    int threadCount() const { return int(jobs.size()); }

    // The read that finished last; once after each finished().
    LoadedMesh takeResult();

signals:
    void finished();
    void cancelled();
    // From a worker thread: a job has ended. A signal, not a posted functor, so that nothing the
    // worker allocates is read on this side before the thread is joined.
    void jobEnded(QPrivateSignal);

private:
    struct Job
    {
        MeshReadOptions options;
        ReadProgress progress;
        LoadedMesh result;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void run(Job &job, const Reader &read);
    void endJobs();

    Reader reader = readMeshFile;
    MeshReadOptions options;
    std::list<Job> jobs;
    Job *current = nullptr;
    LoadedMesh last;
};

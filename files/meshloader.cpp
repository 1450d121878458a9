// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshloader.h"

MeshLoader::MeshLoader(QObject *parent)
    : QObject(parent)
{
    connect(this, &MeshLoader::jobEnded, this, &MeshLoader::endJobs, Qt::QueuedConnection);
}

MeshLoader::~MeshLoader()
{
    for (Job &job : jobs)
        job.progress.cancel();
    for (Job &job : jobs)
        job.thread.join();
}

void MeshLoader::setReader(Reader newReader)
{
    reader = std::move(newReader);
}

void MeshLoader::setOptions(const MeshReadOptions &newOptions)
{
    options = newOptions;
}

void MeshLoader::start(const QString &fileName)
{
    cancel();
    Job &job = jobs.emplace_back();
    job.options = options;
    job.result.fileName = fileName;
    current = &job;
    job.thread = std::thread([this, &job, read = reader] { run(job, read); });
}

void MeshLoader::cancel()
{
    if (!current)
        return;
    current->progress.cancel();
    current = nullptr;
    emit cancelled();
}

double MeshLoader::fraction() const
{
    return current ? current->progress.fraction() : -1.0;
}

LoadedMesh MeshLoader::takeResult()
{
    return std::exchange(last, LoadedMesh());
}

// On the worker thread.
void MeshLoader::run(Job &job, const Reader &read)
{
    MeshReadResult result = read(job.result.fileName, &job.progress);
    applyReadOptions(result, job.result.fileName, job.options);
    if (result.ok() && !job.progress.cancelled())
        result.warnings << job.result.mesh.setGeometryAndTextures(std::move(result.geometry));
    job.result.error = result.error;
    job.result.warnings = result.warnings;
    job.done.store(true, std::memory_order_release);
    // The destructor joins this thread before the loader goes, and Qt drops what is still posted
    // to it then.
    emit jobEnded(QPrivateSignal());
}

void MeshLoader::endJobs()
{
    bool currentEnded = false;
    for (auto job = jobs.begin(); job != jobs.end();) {
        if (!job->done.load(std::memory_order_acquire)) {
            ++job;
            continue;
        }
        job->thread.join();
        if (&*job == current) {
            last = std::move(job->result);
            current = nullptr;
            currentEnded = true;
        }
        job = jobs.erase(job);
    }
    if (currentEnded)
        emit finished();
}

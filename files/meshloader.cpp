// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshloader.h"

#include <QMetaObject>

MeshLoader::MeshLoader(QObject *parent)
    : QObject(parent)
{}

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
    // The destructor joins this thread before the loader goes, and Qt drops what is still posted
    // to it then.
    QMetaObject::invokeMethod(
        this, [this, job = &job] { ended(job); }, Qt::QueuedConnection);
}

void MeshLoader::ended(Job *job)
{
    job->thread.join();
    const bool wasCurrent = job == current;
    if (wasCurrent) {
        last = std::move(job->result);
        current = nullptr;
    }
    jobs.remove_if([job](const Job &j) { return &j == job; });
    if (wasCurrent)
        emit finished();
}

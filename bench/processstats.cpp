// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/processstats.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The inherited environment with `changes` applied, as the strings posix_spawn expects.
QByteArrayList childEnvironment(const QStringList &changes)
{
    QByteArrayList entries;
    for (char **entry = environ; *entry; ++entry)
        entries << QByteArray(*entry);
    for (const QString &change : changes) {
        const QByteArray encoded = change.toLocal8Bit();
        const QByteArray name = encoded.left(encoded.indexOf('=') + 1);
        entries.removeIf([&](const QByteArray &entry) { return entry.startsWith(name); });
        entries << encoded;
    }
    return entries;
}

std::vector<char *> pointers(QByteArrayList &strings)
{
    std::vector<char *> result;
    for (QByteArray &string : strings)
        result.push_back(string.data());
    result.push_back(nullptr);
    return result;
}

// Waits until the child ends or the time is up; false when the time ran out. A process file
// descriptor lets poll() wait for the end with a timeout while the child stays unreaped, so that
// wait4() still reports its resource usage afterwards.
bool awaitEnd(pid_t child, double timeoutSeconds)
{
    if (timeoutSeconds <= 0)
        return true;
    const int descriptor = int(syscall(SYS_pidfd_open, child, 0));
    if (descriptor < 0)
        return true; // no process descriptors here: wait without a limit
    pollfd end{descriptor, POLLIN, 0};
    int ready;
    do
        ready = poll(&end, 1, int(timeoutSeconds * 1000));
    while (ready < 0 && errno == EINTR);
    close(descriptor);
    return ready != 0;
}

} // namespace

ProcessStats runProcess(const QStringList &command, const ProcessOptions &options)
{
    ProcessStats stats;
    if (command.isEmpty())
        return stats;
    // A child spawned from this process starts with this process's peak resident size as its
    // own (Linux keeps it across exec), and benchmarks that load meshes in process have a large
    // one. GNU time reports the peak of a child it forks from its own small image.
    const QString timer = QStringLiteral("/usr/bin/time");
    QTemporaryFile peakFile;
    const bool timed = QFileInfo(timer).isExecutable() && peakFile.open();
    QByteArrayList arguments;
    if (timed)
        arguments << timer.toLocal8Bit() << "-f"
                  << "%M"
                  << "-o" << peakFile.fileName().toLocal8Bit();
    for (const QString &argument : command)
        arguments << argument.toLocal8Bit();
    QByteArrayList variables = childEnvironment(options.environment);
    std::vector<char *> argv = pointers(arguments), envp = pointers(variables);
    const QByteArray output = options.outputFile.toLocal8Bit();
    const QByteArray error = options.errorFile.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, error.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // A group of its own, so that a child that runs out of time goes with the program it runs.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return stats;

    if (!awaitEnd(child, options.timeoutSeconds)) {
        kill(-child, SIGKILL);
        stats.timedOut = true;
    }
    int status = 0;
    rusage usage{};
    pid_t reaped;
    do
        reaped = wait4(child, &status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    const auto end = std::chrono::steady_clock::now();
    if (reaped != child)
        return stats;

    stats.started = true;
    stats.seconds = std::chrono::duration<double>(end - start).count();
    stats.peakResidentBytes = qint64(usage.ru_maxrss) * 1024; // Linux counts kibibytes
    if (timed) {
        bool read = false;
        const qint64 kibibytes = peakFile.readAll().trimmed().split('\n').last().toLongLong(&read);
        if (read)
            stats.peakResidentBytes = kibibytes * 1024;
    }
    if (WIFEXITED(status))
        stats.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        stats.exitStatus = 128 + WTERMSIG(status);
    return stats;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

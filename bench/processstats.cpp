#include "bench/processstats.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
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

// The child shares this process's memory until it starts its program, and the kernel seeds the
// child's peak with this process's peak then: without this, a benchmark that loaded a mesh in
// process would report that as the child's peak. Gives freed memory back and resets the peak to
// what is resident now (Linux 4.0 and later).
void lowerPeakBeforeSpawning()
{
    malloc_trim(0);
    const int file = open("/proc/self/clear_refs", O_WRONLY);
    if (file < 0)
        return;
    [[maybe_unused]] const ssize_t written = write(file, "5", 1);
    close(file);
}

} // namespace

ProcessStats runProcess(const QStringList &command, const ProcessOptions &options)
{
    ProcessStats stats;
    if (command.isEmpty())
        return stats;
    QByteArrayList arguments;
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

    lowerPeakBeforeSpawning();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return stats;

    if (!awaitEnd(child, options.timeoutSeconds)) {
        kill(child, SIGKILL);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzzload.h"

#include "mesh/mesh.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The descriptor under `name` in a folder of the fuzzer's own: readers look for the files a mesh
// names beside it, and beside /proc/self/fd/N they would find the process's other descriptors,
// its standard output among them.
QString pathOf(int fd, const char *name)
{
    static const QByteArray folder = [] {
        QByteArray pattern = "/tmp/orvanex-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz folder");
            std::abort();
        }
        return pattern;
    }();
    const QByteArray link = folder + '/' + name;
    unlink(link.constData());
    if (symlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                link.constData()) != 0) {
        std::perror("fuzz input link");
        std::abort();
    }
    return QString::fromLatin1(link);
}

// The bytes as a regular file: in memory, rewritten for every input.
QString asFile(const std::uint8_t *data, std::size_t size)
{
    static const int fd = memfd_create("orvanex-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("fuzz input file");
        std::abort();
    }
    return pathOf(fd, "input");
}

// The bytes as a pipe whose writer has finished; -1 when they do not fit its buffer.
int asPipe(const std::uint8_t *data, std::size_t size)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        std::abort();
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const bool whole = write(ends[1], data, size) == static_cast<ssize_t>(size);
    close(ends[1]);
    if (whole)
        return ends[0];
    close(ends[0]);
    return -1;
}

template <typename T> bool sameBytes(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() &&
           (a.isEmpty() ||
            std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(T)) == 0);
}

bool agree(const MeshReadResult &a, const MeshReadResult &b)
{
    // A failed read's geometry is never used.
    return a.error == b.error && a.warnings == b.warnings &&
           (!a.ok() || (sameBytes(a.geometry.vertices, b.geometry.vertices) &&
                        sameBytes(a.geometry.colors, b.geometry.colors) &&
                        sameBytes(a.geometry.indices, b.geometry.indices) &&
                        sameBytes(a.geometry.texCoords, b.geometry.texCoords) &&
                        sameBytes(a.geometry.positionIds, b.geometry.positionIds) &&
                        sameBytes(a.geometry.normals, b.geometry.normals) &&
                        a.geometry.materialRanges == b.geometry.materialRanges));
}

void describe(const char *source, const MeshReadResult &result)
{
    std::fprintf(stderr, "%s: error '%s', warnings '%s', %lld vertices, %lld indices\n", source,
                 qPrintable(result.error), qPrintable(result.warnings.join(QLatin1Char('|'))),
                 static_cast<long long>(result.geometry.vertices.size()),
                 static_cast<long long>(result.geometry.indices.size()));
}

} // namespace

int fuzzLoad(const std::uint8_t *data, std::size_t size, MeshReader read)
{
    MeshReadResult result = read(asFile(data, size), nullptr);
    const int pipe = asPipe(data, size);
    if (pipe >= 0) {
        const MeshReadResult fromPipe = read(pathOf(pipe, "pipe"), nullptr);
        close(pipe);
        if (!agree(result, fromPipe)) {
            describe("file", result);
            describe("pipe", fromPipe);
            std::abort();
        }
    }
    if (!result.ok())
        return 0;
    Mesh mesh;
    mesh.setGeometry(std::move(result.geometry));
    for (int mode = 1; mode <= 3; ++mode)
        mesh.enhance(mode, 25, 2);
    mesh.extents(QMatrix4x4());
    return 0;
}

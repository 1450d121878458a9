// SPDX-License-Identifier: GPL-3.0-or-later
// Building the triangle index: the triangles sorted along a space-filling curve (by the Morton
// code of their centroids), then split top-down where the codes' highest differing bit changes.
// Sorting and splitting are linear and run on every core.
#include "mesh/largearray.h"
#include "mesh/picking/triangleindex.h"

#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

using Node = TriangleIndex::Node;
template <typename T> using Array = TriangleIndex::Array<T>;

// Leaves hold up to this many triangles. Sixteen keep the nodes (about 7 bytes a triangle) within
// the memory the sort leaves spare, and cost a leaf well under a microsecond of tests.
constexpr quint32 leafSize = 16;
// The sort key of a triangle: its 30-bit code above its number; triangles that cannot be hit get
// a code no other has and sort last.
constexpr quint64 unhittableCode = 0xFFFFFFFFu;

struct Box
{
    float low[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::infinity()};
    float high[3] = {-std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()};

    void add(const QVector3D &p)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    void add(const Box &other)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], other.low[axis]);
            high[axis] = std::max(high[axis], other.high[axis]);
        }
    }
    Node node(quint32 first, quint32 count) const
    {
        return {{low[0], low[1], low[2]}, {high[0], high[1], high[2]}, first, count};
    }
};

// A float below (above) `v` by more than `margin`: moving a few float steps further first makes
// the rounding to float go the safe way.
float floatBelow(float v, double margin)
{
    return float(double(v) - margin - std::abs(double(v)) * 0x1p-22);
}

float floatAbove(float v, double margin)
{
    return float(double(v) + margin + std::abs(double(v)) * 0x1p-22);
}

// Runs work(part, parts) for parts 0 .. threads - 1, each on a thread of its own but the first.
template <typename Work> void inParallel(int threads, const Work &work)
{
    std::vector<std::thread> helpers;
    for (int part = 1; part < threads; ++part)
        helpers.emplace_back(work, part, threads);
    work(0, threads);
    for (std::thread &helper : helpers)
        helper.join();
}

qsizetype partStart(qsizetype count, int part, int parts)
{
    return count * part / parts;
}

// 10 bits spread to every third bit.
quint32 spreadBits(quint32 v)
{
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

class Builder
{
public:
    Builder(const QList<QVector3D> &vertices, const QList<int> &indices,
            const std::atomic<bool> &cancelFlag, int threadCount)
        : vertex(vertices.constData())
        , vertexCount(vertices.size())
        , index(indices.constData())
        , triangleCount(indices.size() / 3)
        , cancel(cancelFlag)
        , threads(threadCount)
    {}

    // False when cancelled or out of memory.
    bool run(TriangleIndex::Tree &tree)
    {
        measureVertices();
        if (!makeKeys() || cancelled() || !sortKeys())
            return false;
        if (hittableCount > 0 && !buildHierarchy(tree))
            return false;
        // The triangle numbers go to the front of the keys' memory, which then shrinks to them.
        char *front = reinterpret_cast<char *>(keys.get());
        for (quint32 k = 0; k < hittableCount; ++k) {
            const quint32 triangle = quint32(keys[k]);
            std::memcpy(front + sizeof(quint32) * k, &triangle, sizeof(quint32));
        }
        tree.orderCount = hittableCount;
        return reuse(keys, tree.order, hittableCount);
    }

private:
    bool cancelled() const { return cancel.load(std::memory_order_relaxed); }
    quint32 code(quint32 k) const { return quint32(keys[k] >> 32); }

    // The Morton grid over the finite vertex coordinates, and the margin that boxes keep around
    // their triangles: far more than intersectTriangle's rounding can move a hit out of a
    // triangle, far less than a triangle that a float can tell apart.
    void measureVertices()
    {
        struct Extent
        {
            double low[3] = {infinity, infinity, infinity};
            double high[3] = {-infinity, -infinity, -infinity};
            double magnitude = 0;
        };
        std::vector<Extent> extents(static_cast<size_t>(threads));
        inParallel(threads, [&](int part, int parts) {
            Extent &extent = extents[size_t(part)];
            const qsizetype end = partStart(vertexCount, part + 1, parts);
            for (qsizetype v = partStart(vertexCount, part, parts); v < end; ++v) {
                for (int axis = 0; axis < 3; ++axis) {
                    const double c = vertex[v][axis];
                    if (!std::isfinite(c))
                        continue;
                    extent.low[axis] = std::min(extent.low[axis], c);
                    extent.high[axis] = std::max(extent.high[axis], c);
                    extent.magnitude = std::max(extent.magnitude, std::abs(c));
                }
            }
        });
        Extent all;
        for (const Extent &extent : extents) {
            for (int axis = 0; axis < 3; ++axis) {
                all.low[axis] = std::min(all.low[axis], extent.low[axis]);
                all.high[axis] = std::max(all.high[axis], extent.high[axis]);
            }
            all.magnitude = std::max(all.magnitude, extent.magnitude);
        }
        for (int axis = 0; axis < 3; ++axis) {
            gridLow[axis] = all.low[axis];
            const double size = all.high[axis] - all.low[axis];
            gridScale[axis] = size > 0 ? 1024 / size : 0;
        }
        margin = std::ldexp(all.magnitude, -32);
    }

    quint32 cell(double c, int axis) const
    {
        const double position = (c - gridLow[axis]) * gridScale[axis];
        return position <= 0 ? 0 : position >= 1023 ? 1023 : quint32(position);
    }

    bool makeKeys()
    {
        if (!allocate(keys, triangleCount))
            return false;
        std::vector<quint32> hittable(static_cast<size_t>(threads));
        inParallel(threads, [&](int part, int parts) {
            quint32 count = 0;
            const qsizetype end = partStart(triangleCount, part + 1, parts);
            for (qsizetype t = partStart(triangleCount, part, parts); t < end; ++t) {
                if (t % 65536 == 0 && cancelled())
                    return;
                const TriangleCorners corners = triangleCorners(vertex, index, t);
                quint64 key = unhittableCode;
                if (isHittable(crossProduct(corners))) {
                    const Vec3d centre = (corners.a + corners.b + corners.c) * (1.0 / 3);
                    key = spreadBits(cell(centre.x, 0)) << 2 | spreadBits(cell(centre.y, 1)) << 1 |
                          spreadBits(cell(centre.z, 2));
                    ++count;
                }
                keys[t] = key << 32 | quint64(t);
            }
            hittable[size_t(part)] = count;
        });
        hittableCount = 0;
        for (const quint32 count : hittable)
            hittableCount += count;
        return true;
    }

    // A stable radix sort on the codes, so that equal codes stay in triangle order.
    bool sortKeys()
    {
        constexpr int digitBits = 11;
        constexpr quint32 digitMask = (1u << digitBits) - 1;
        if (!allocate(spare, triangleCount))
            return false;
        std::vector<std::array<qsizetype, 1u << digitBits>> digitStarts(
            static_cast<size_t>(threads));
        for (int shift = 32; shift < 64; shift += digitBits) {
            inParallel(threads, [&](int part, int parts) {
                auto &count = digitStarts[size_t(part)];
                count.fill(0);
                const qsizetype end = partStart(triangleCount, part + 1, parts);
                for (qsizetype k = partStart(triangleCount, part, parts); k < end; ++k) {
                    if (k % 65536 == 0 && cancelled())
                        return;
                    ++count[(keys[k] >> shift) & digitMask];
                }
            });
            // Counts cut short would send keys out of the array.
            if (cancelled())
                return false;
            qsizetype next = 0;
            for (quint32 digit = 0; digit <= digitMask; ++digit) {
                for (auto &starts : digitStarts) {
                    const qsizetype count = starts[digit];
                    starts[digit] = next;
                    next += count;
                }
            }
            inParallel(threads, [&](int part, int parts) {
                auto &starts = digitStarts[size_t(part)];
                const qsizetype end = partStart(triangleCount, part + 1, parts);
                for (qsizetype k = partStart(triangleCount, part, parts); k < end; ++k) {
                    if (k % 65536 == 0 && cancelled())
                        return;
                    spare[starts[(keys[k] >> shift) & digitMask]++] = keys[k];
                }
            });
            std::swap(keys, spare);
            if (cancelled())
                return false;
        }
        return true;
    }

    // Where [first, last) splits: at the first code with the highest differing bit set, or in
    // the middle of a run of equal codes.
    quint32 split(quint32 first, quint32 last) const
    {
        const quint32 a = code(first);
        const quint32 b = code(last - 1);
        if (a == b)
            return first + (last - first) / 2;
        const quint64 bit = quint64(1) << (32 + 31 - qCountLeadingZeroBits(a ^ b));
        const quint64 *sorted = keys.get();
        return quint32(std::partition_point(sorted + first, sorted + last,
                                            [bit](quint64 key) { return !(key & bit); }) -
                       sorted);
    }

    Box leafBox(quint32 first, quint32 last) const
    {
        Box box;
        for (quint32 k = first; k < last; ++k) {
            const int *corner = index + 3 * quint32(keys[k]);
            box.add(vertex[corner[0]]);
            box.add(vertex[corner[1]]);
            box.add(vertex[corner[2]]);
        }
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = floatBelow(box.low[axis], margin);
            box.high[axis] = floatAbove(box.high[axis], margin);
        }
        return box;
    }

    bool isLeaf(quint32 first, quint32 last) const { return last - first <= leafSize; }

    quint32 countNodes(quint32 first, quint32 last) const
    {
        if (isLeaf(first, last))
            return 1;
        const quint32 middle = split(first, last);
        return 1 + countNodes(first, middle) + countNodes(middle, last);
    }

    // Writes the nodes of [first, last) depth first from nodes[at]; `at` ends past them.
    Box buildSubtree(quint32 first, quint32 last, Node *nodes, quint32 &at) const
    {
        Node &node = nodes[at++];
        if (isLeaf(first, last)) {
            const Box box = leafBox(first, last);
            node = box.node(first, last - first);
            return box;
        }
        const quint32 middle = split(first, last);
        Box box = buildSubtree(first, middle, nodes, at);
        const quint32 second = at;
        box.add(buildSubtree(middle, last, nodes, at));
        node = box.node(second, 0);
        return box;
    }

    // Subtrees of about a 32nd of a thread's share each go to whichever thread is free, first
    // to count their nodes, then, with their places in the one array of nodes known, to build
    // them there; the top of the tree is laid over them last. Every node is written once: fresh
    // memory is slow to touch on virtual machines.
    bool buildHierarchy(TriangleIndex::Tree &tree)
    {
        taskSize = std::max<quint32>(hittableCount / quint32(32 * threads), 1u << 14);
        planTasks(0, hittableCount);
        forEachTask([this](Task &task) { task.nodeCount = countNodes(task.first, task.last); });
        if (cancelled())
            return false;
        quint32 at = 0;
        size_t taskCursor = 0;
        placeTasks(0, hittableCount, at, taskCursor);
        // Into the memory the sort no longer needs, grown or shrunk to fit.
        if (!reuse(spare, tree.nodes, at))
            return false;
        tree.nodeCount = at;
        Node *nodes = tree.nodes.get();
        forEachTask([this, nodes](Task &task) {
            quint32 taskAt = task.at;
            task.box = buildSubtree(task.first, task.last, nodes, taskAt);
        });
        if (cancelled())
            return false;
        at = 0;
        taskCursor = 0;
        buildTop(0, hittableCount, nodes, at, taskCursor);
        return true;
    }

    bool isTask(quint32 first, quint32 last) const { return last - first <= taskSize; }

    void planTasks(quint32 first, quint32 last)
    {
        if (isTask(first, last)) {
            tasks.push_back({first, last, 0, 0, {}});
            return;
        }
        const quint32 middle = split(first, last);
        planTasks(first, middle);
        planTasks(middle, last);
    }

    template <typename Work> void forEachTask(const Work &work)
    {
        std::atomic<size_t> next{0};
        inParallel(threads, [&](int, int) {
            for (size_t t = next++; t < tasks.size() && !cancelled(); t = next++)
                work(tasks[t]);
        });
    }

    // The place of every task's nodes in the depth-first order of the whole tree.
    void placeTasks(quint32 first, quint32 last, quint32 &at, size_t &taskCursor)
    {
        if (isTask(first, last)) {
            Task &task = tasks[taskCursor++];
            task.at = at;
            at += task.nodeCount;
            return;
        }
        ++at;
        const quint32 middle = split(first, last);
        placeTasks(first, middle, at, taskCursor);
        placeTasks(middle, last, at, taskCursor);
    }

    Box buildTop(quint32 first, quint32 last, Node *nodes, quint32 &at, size_t &taskCursor)
    {
        if (isTask(first, last)) {
            const Task &task = tasks[taskCursor++];
            at = task.at + task.nodeCount;
            return task.box;
        }
        Node &node = nodes[at++];
        const quint32 middle = split(first, last);
        Box box = buildTop(first, middle, nodes, at, taskCursor);
        const quint32 second = at;
        box.add(buildTop(middle, last, nodes, at, taskCursor));
        node = box.node(second, 0);
        return box;
    }

    // Arrays that are written before they are read: no zeroing, huge pages where they help.
    template <typename T> static bool allocate(Array<T> &array, qsizetype count)
    {
        const size_t bytes = std::max<size_t>(size_t(count) * sizeof(T), 1);
        array.reset(static_cast<T *>(std::malloc(bytes)));
        adviseHugePages(array.get(), bytes);
        return array != nullptr;
    }

    // Gives the memory of `from` to `to`, resized to `count` elements of its type; what both
    // sizes hold stays.
    template <typename From, typename To>
    static bool reuse(Array<From> &from, Array<To> &to, qsizetype count)
    {
        const size_t bytes = std::max<size_t>(size_t(count) * sizeof(To), 1);
        void *memory = std::realloc(from.get(), bytes);
        if (!memory)
            return false;
        from.release();
        to.reset(static_cast<To *>(memory));
        adviseHugePages(memory, bytes);
        return true;
    }

    static constexpr double infinity = std::numeric_limits<double>::infinity();

    struct Task
    {
        quint32 first;
        quint32 last;
        quint32 nodeCount;
        quint32 at; // where its nodes start
        Box box;
    };

    const QVector3D *const vertex;
    const qsizetype vertexCount;
    const int *const index;
    const qsizetype triangleCount;
    const std::atomic<bool> &cancel;
    const int threads;

    double gridLow[3] = {};
    double gridScale[3] = {};
    double margin = 0;
    Array<quint64> keys; // sorted in place, with `spare` for the sort
    Array<quint64> spare;
    quint32 hittableCount = 0;
    quint32 taskSize = 0;
    std::vector<Task> tasks;
};

} // namespace

std::unique_ptr<TriangleIndex> TriangleIndex::build(const QList<QVector3D> &vertices,
                                                    const QList<int> &indices,
                                                    const std::atomic<bool> &cancel, int threads)
{
    if (threads <= 0)
        threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::unique_ptr<TriangleIndex> index(new TriangleIndex);
    index->vertices = vertices;
    index->indices = indices;
    Builder builder(index->vertices, index->indices, cancel, threads);
    if (!builder.run(index->tree))
        return nullptr;
    return index;
}

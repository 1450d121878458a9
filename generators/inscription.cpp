// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/inscription.h"

#include "generators/noise.h"

#include <cmath>

namespace {

// The stylus: a reed cut to a triangular point. Millimetres.
constexpr float headWidth = 1.25f;
constexpr float headLength = 1.35f;
constexpr float headDepth = 0.7f;
constexpr float tailHalfWidth = 0.22f;
constexpr float tailDepth = 0.3f;
constexpr float wallRamp = 0.12f; // the steep wall behind the head

constexpr float lineHeight = 5.6f;
constexpr float signHeight = 4.2f;
constexpr float grooveHalfWidth = 0.22f;
constexpr float grooveDepth = 0.2f;

constexpr float cellSize = 2.0f;

float cross(const QVector2D &a, const QVector2D &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

QVector2D rotated(const QVector2D &v, float degrees)
{
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    return QVector2D(c * v.x() - s * v.y(), s * v.x() + c * v.y());
}

float wedgeDepthAt(const Inscription::Wedge &wedge, const QVector2D &point)
{
    const QVector2D r = point - wedge.head;
    const float along = QVector2D::dotProduct(r, wedge.direction);
    if (along < -wallRamp || along > wedge.length)
        return 0;
    const float across = std::abs(cross(wedge.direction, r));
    float halfWidth, bottom;
    if (along < headLength) {
        const float inHead = qMax(along, 0.0f) / headLength;
        halfWidth = qMax(tailHalfWidth, headWidth / 2 * (1 - inHead));
        bottom = headDepth * (1 - 0.55f * inHead);
    } else {
        const float inTail = (along - headLength) / qMax(wedge.length - headLength, 0.01f);
        halfWidth = tailHalfWidth;
        bottom = tailDepth * (1 - inTail * inTail);
    }
    if (along < 0)
        bottom *= 1 + along / wallRamp;
    // A V-shaped section, the stylus edge cutting deepest along the stroke's axis, with a rounded
    // rim: clay does not keep a sharp edge, and a sharp one would alias on the mesh grid.
    constexpr float rim = 0.12f;
    const float inside = halfWidth - across;
    if (inside <= -rim)
        return 0;
    const float rounded = inside >= rim ? inside : (inside + rim) * (inside + rim) / (4 * rim);
    return wedge.pressure * bottom * qMin(rounded / halfWidth, 1.0f);
}

// One sign of the script: wedges in a box of the sign's width and signHeight, origin lower left.
struct Sign
{
    float width;
    std::vector<Inscription::Wedge> wedges;
};

Sign makeSign(RandomSequence &random)
{
    Sign sign;
    sign.width = random.uniform(2.6f, 6.0f);
    const float w = sign.width, h = signHeight;
    auto add = [&](QVector2D head, QVector2D direction, float length) {
        sign.wedges.push_back({head, direction.normalized(), length, 1});
    };

    int horizontals = random.below(4), verticals = random.below(4);
    if (horizontals + verticals == 0)
        horizontals = 1;
    const float levels[3] = {0.18f, 0.5f, 0.82f};
    const int firstLevel = random.below(4 - qMax(horizontals, 1));
    for (int i = 0; i < horizontals; ++i) {
        const float level = horizontals == 1 ? levels[1] : levels[(firstLevel + i) % 3];
        add({0.0f, level * h}, {1, 0}, random.uniform(0.6f, 1.0f) * w);
    }
    const float left = horizontals > 0 ? 0.35f * w : headWidth / 2;
    const float right = w - headWidth / 2;
    for (int i = 0; i < verticals; ++i) {
        const float x = verticals == 1 ? (left + right) / 2
                                       : left + (right - left) * float(i) / float(verticals - 1);
        add({x, h}, {0, -1}, random.uniform(0.55f, 1.0f) * h);
    }
    if (random.chance(0.2f))
        add({0.5f, h - 0.5f}, {1, -1}, 0.8f * qMin(w, h));
    for (int i = random.chance(0.3f) ? 1 + random.below(2) : 0; i > 0; --i) // corner impressions
        add({random.uniform(0, 0.5f * w), random.uniform(0.3f, 0.7f) * h}, {1, -0.4f}, headLength);
    return sign;
}

} // namespace

Inscription::Inscription(const Area &writtenArea, float lastLineFill, quint64 scriptSeed,
                         quint64 layoutSeed)
    : area(writtenArea)
    , gridOrigin(area.left - cellSize, area.bottom - cellSize)
    , columns(int(std::ceil((area.right - area.left) / cellSize)) + 2)
    , rows(int(std::ceil((area.top - area.bottom) / cellSize)) + 2)
    , cells(size_t(columns) * size_t(rows))
{
    RandomSequence scriptRandom(scriptSeed);
    std::vector<Sign> repertoire;
    for (int i = 0; i < 28; ++i)
        repertoire.push_back(makeSign(scriptRandom));

    RandomSequence random(layoutSeed);
    const int lineCount = qMax(1, int((area.top - area.bottom) / lineHeight));
    for (int line = 0; line < lineCount; ++line) {
        const float lineTop = area.top - float(line) * lineHeight;
        const bool last = line == lineCount - 1;
        const float end = last ? area.left + lastLineFill * (area.right - area.left) : area.right;
        float x = area.left + (random.chance(0.3f) ? random.uniform(0.5f, 3.0f) : 0.0f);
        for (;;) {
            // A few signs are common, most are rare, as in real writing.
            const float u = random.uniform(0, 1);
            const Sign &sign = repertoire[size_t(float(repertoire.size()) * u * u)];
            const float scale = random.uniform(0.92f, 1.08f);
            if (x + sign.width * scale > end)
                break;
            const float slant = random.uniform(-3, 3);
            const QVector2D origin(x, lineTop - lineHeight + (lineHeight - signHeight) / 2 +
                                          random.uniform(-0.2f, 0.2f));
            for (const Wedge &shape : sign.wedges) {
                Wedge wedge = shape;
                wedge.head = origin + rotated(shape.head * scale, slant);
                wedge.direction = rotated(shape.direction, slant + random.uniform(-3, 3));
                wedge.length = shape.length * scale;
                wedge.pressure = random.uniform(0.8f, 1.1f);
                addWedge(wedge);
            }
            x += sign.width * scale + random.uniform(0.5f, 1.4f);
        }
        if (!last || lastLineFill >= 1)
            grooves.push_back({lineTop - lineHeight, area.left - 0.5f, area.right + 0.5f,
                               random.uniform(0, 6.28f)});
    }
}

void Inscription::addWedge(const Wedge &wedge)
{
    const QVector2D across(-wedge.direction.y(), wedge.direction.x());
    const QVector2D tail = wedge.head + wedge.direction * wedge.length;
    const QVector2D corners[] = {wedge.head + across * headWidth / 2,
                                 wedge.head - across * headWidth / 2,
                                 wedge.head - wedge.direction * wallRamp, tail};
    float minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QVector2D &corner : corners) {
        minX = qMin(minX, corner.x());
        maxX = qMax(maxX, corner.x());
        minY = qMin(minY, corner.y());
        maxY = qMax(maxY, corner.y());
    }
    const int index = int(wedges.size());
    wedges.push_back(wedge);
    const auto column = [&](float x) {
        return qBound(0, int(std::floor((x - gridOrigin.x()) / cellSize)), columns - 1);
    };
    const auto row = [&](float y) {
        return qBound(0, int(std::floor((y - gridOrigin.y()) / cellSize)), rows - 1);
    };
    const float margin = tailHalfWidth + 0.12f;
    for (int r = row(minY - margin); r <= row(maxY + margin); ++r)
        for (int c = column(minX - margin); c <= column(maxX + margin); ++c)
            cells[size_t(r) * size_t(columns) + size_t(c)].push_back(index);
}

float Inscription::grooveDepthAt(const Groove &groove, const QVector2D &point) const
{
    if (point.x() < groove.left || point.x() > groove.right)
        return 0;
    const float y = groove.y + 0.12f * std::sin(point.x() * 0.23f + groove.phase);
    const float across = std::abs(point.y() - y);
    const float ends = smoothStep(0, 0.8f, qMin(point.x() - groove.left, groove.right - point.x()));
    return grooveDepth * ends * qMax(0.0f, 1 - across / grooveHalfWidth);
}

float Inscription::depthAt(const QVector2D &point) const
{
    float depth = 0;
    for (const Groove &groove : grooves)
        depth = qMax(depth, grooveDepthAt(groove, point));
    const float cx = std::floor((point.x() - gridOrigin.x()) / cellSize);
    const float cy = std::floor((point.y() - gridOrigin.y()) / cellSize);
    if (cx < 0 || cy < 0 || cx >= float(columns) || cy >= float(rows))
        return depth;
    for (const int index : cells[size_t(cy) * size_t(columns) + size_t(cx)])
        depth = qMax(depth, wedgeDepthAt(wedges[size_t(index)], point));
    return depth;
}

float Inscription::maximumDepth()
{
    return headDepth * 1.1f;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/noise.h"

#include <cmath>

quint64 RandomSequence::next()
{
    quint64 z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float RandomSequence::uniform(float low, float high)
{
    const float unit = float(next() >> 40) / float(1 << 24);
    return low + (high - low) * unit;
}

int RandomSequence::below(int count)
{
    return int(next() % quint64(count));
}

static float latticeValue(qint32 x, qint32 y, qint32 z, quint32 seed)
{
    quint32 h =
        seed ^ (quint32(x) * 0x8da6b343u) ^ (quint32(y) * 0xd8163841u) ^ (quint32(z) * 0xcb1ab31fu);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (2.0f / float(1 << 24)) - 1.0f;
}

static float fade(float t)
{
    return t * t * (3 - 2 * t);
}

static float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

float valueNoise(const QVector3D &point, quint32 seed)
{
    const float fx = std::floor(point.x()), fy = std::floor(point.y()), fz = std::floor(point.z());
    const qint32 x = qint32(fx), y = qint32(fy), z = qint32(fz);
    const float tx = fade(point.x() - fx), ty = fade(point.y() - fy), tz = fade(point.z() - fz);
    float plane[2];
    for (int dz = 0; dz < 2; ++dz) {
        const float low =
            mix(latticeValue(x, y, z + dz, seed), latticeValue(x + 1, y, z + dz, seed), tx);
        const float high =
            mix(latticeValue(x, y + 1, z + dz, seed), latticeValue(x + 1, y + 1, z + dz, seed), tx);
        plane[dz] = mix(low, high, ty);
    }
    return mix(plane[0], plane[1], tz);
}

float fractalNoise(const QVector3D &point, int octaves, quint32 seed)
{
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * valueNoise(point * frequency, seed + quint32(octave) * 7919u);
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return total > 0 ? sum / total : 0;
}

float smoothStep(float edge0, float edge1, float x)
{
    const float t = qBound(0.0f, (x - edge0) / (edge1 - edge0), 1.0f);
    return t * t * (3 - 2 * t);
}

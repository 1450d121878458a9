// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>
#include <QtGlobal>

// Randomness for generated surfaces that is the same on every platform and compiler (the
// standard library's distributions are not), so a generated file is reproducible.

// A sequence of pseudo-random numbers (SplitMix64).
class RandomSequence
{
public:
    explicit RandomSequence(quint64 seed)
        : state(seed)
    {}

    quint64 next();
    // Uniform in [low, high).
    float uniform(float low, float high);
    // Uniform in [0, count).
    int below(int count);
    bool chance(float probability) { return uniform(0, 1) < probability; }

private:
    quint64 state;
};

// Smooth value noise in [-1, 1] over space, with a feature size of about one unit.
float valueNoise(const QVector3D &point, quint32 seed);

// Value noise summed over `octaves` doublings of frequency at halving amplitude, scaled back into
// [-1, 1]: smooth at large scale with detail at small scale.
float fractalNoise(const QVector3D &point, int octaves, quint32 seed);

// 0 below edge0, 1 above edge1, a smooth step between.
float smoothStep(float edge0, float edge1, float x);

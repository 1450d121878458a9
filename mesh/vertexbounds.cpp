// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/vertexbounds.h"

#include "mesh/finitepoint.h"

#include <algorithm>
#include <limits>

VertexBounds vertexBounds(const QList<QVector3D> &vertices)
{
    double sum[3] = {0, 0, 0};
    constexpr float inf = std::numeric_limits<float>::infinity();
    float low[3] = {inf, inf, inf}, high[3] = {-inf, -inf, -inf};
    qsizetype count = 0;
    for (const QVector3D &v : vertices) {
        if (!isFinitePoint(v))
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            const float c = v[axis];
            sum[axis] += c;
            low[axis] = std::min(low[axis], c);
            high[axis] = std::max(high[axis], c);
        }
        ++count;
    }
    if (count == 0)
        return {};
    const double n = double(count);
    return {QVector3D(low[0], low[1], low[2]), QVector3D(high[0], high[1], high[2]),
            QVector3D(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n))};
}

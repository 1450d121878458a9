#include "generators/heightfield.h"

#include "generators/noise.h"
#include "mesh/largearray.h"

#include <cmath>

namespace {

constexpr float fieldWidth = 200; // millimetres
constexpr float fieldHeight = 150;

float heightAt(float x, float y)
{
    constexpr float tau = 6.2831853f;
    const float hills = 6.0f * std::sin(x * tau / 130) * std::cos(y * tau / 95) +
                        3.5f * std::sin((x + 0.6f * y) * tau / 70 + 1.3f);
    const float relief = 1.2f * fractalNoise(QVector3D(x / 14, y / 14, 0.5f), 3, 11);
    const float grain = 0.08f * valueNoise(QVector3D(x / 0.7f, y / 0.7f, 0.5f), 23);
    return hills + relief + grain;
}

QVector3D colorAt(float x, float z)
{
    const QVector3D low(0.36f, 0.22f, 0.14f), high(0.86f, 0.78f, 0.60f);
    const float t = qBound(0.0f, 0.5f + z / 24 + 0.15f * (x / fieldWidth - 0.5f), 1.0f);
    return low + (high - low) * t;
}

} // namespace

MeshGeometry makeHeightField(qint64 triangles)
{
    const double cells = double(qMax<qint64>(triangles / 2, 1));
    const qint64 columns =
        qMax<qint64>(std::llround(std::sqrt(cells * fieldWidth / fieldHeight)), 1);
    const qint64 rows = qMax<qint64>(std::llround(cells / double(columns)), 1);
    const float step = fieldWidth / float(columns);

    MeshGeometry geometry;
    const qsizetype vertexCount = (columns + 1) * (rows + 1);
    allocateLarge(geometry.vertices, vertexCount);
    allocateLarge(geometry.colors, vertexCount);
    qsizetype v = 0;
    for (qint64 row = 0; row <= rows; ++row) {
        const float y = float(row) * step - fieldHeight / 2;
        for (qint64 column = 0; column <= columns; ++column, ++v) {
            const float x = float(column) * step - fieldWidth / 2;
            const float z = heightAt(x, y);
            geometry.vertices[v] = QVector3D(x, y, z);
            geometry.colors[v] = colorAt(x + fieldWidth / 2, z);
        }
    }

    allocateLarge(geometry.indices, rows * columns * 6);
    int *index = geometry.indices.data();
    const qint64 stride = columns + 1;
    for (qint64 row = 0; row < rows; ++row) {
        for (qint64 column = 0; column < columns; ++column) {
            const int a = int(row * stride + column), b = a + 1;
            const int c = int(a + stride), d = c + 1;
            for (const int corner : {a, b, d, a, d, c}) // counter-clockwise seen from above
                *index++ = corner;
        }
    }
    return geometry;
}

// SPDX-License-Identifier: GPL-3.0-or-later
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

// The grid of about `triangles` triangles, its vertices row by row.
struct Grid
{
    qint64 columns;
    qint64 rows;
};

Grid gridFor(qint64 triangles)
{
    const double cells = double(qMax<qint64>(triangles / 2, 1));
    const qint64 columns =
        qMax<qint64>(std::llround(std::sqrt(cells * fieldWidth / fieldHeight)), 1);
    const qint64 rows = qMax<qint64>(std::llround(cells / double(columns)), 1);
    return {columns, rows};
}

} // namespace

MeshGeometry makeHeightField(qint64 triangles)
{
    const auto [columns, rows] = gridFor(triangles);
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

MeshGeometry makeTexturedHeightField(qint64 triangles, int textureWidth)
{
    MeshGeometry geometry = makeHeightField(triangles);
    const qsizetype count = geometry.vertices.size();
    allocateLarge(geometry.texCoords, count);
    for (qsizetype v = 0; v < count; ++v) {
        const QVector3D &p = geometry.vertices[v];
        geometry.texCoords[v] = QVector2D(p.x() / fieldWidth + 0.5f, p.y() / fieldHeight + 0.5f);
        geometry.colors[v] = QVector3D(1, 1, 1);
    }
    // The texture shows the colours of the surface at each pixel's place: row 0 at the top of
    // the image is the far end of the field (y largest), as texture coordinates count v upwards.
    const int textureHeight = qMax(1, int(std::lround(textureWidth * fieldHeight / fieldWidth)));
    QImage texture(textureWidth, textureHeight, QImage::Format_RGB32);
    for (int row = 0; row < textureHeight; ++row) {
        const float y = (1 - (row + 0.5f) / float(textureHeight) - 0.5f) * fieldHeight;
        auto *line = reinterpret_cast<QRgb *>(texture.scanLine(row));
        for (int column = 0; column < textureWidth; ++column) {
            const float x = ((column + 0.5f) / float(textureWidth) - 0.5f) * fieldWidth;
            const QVector3D c = colorAt(x + fieldWidth / 2, heightAt(x, y));
            line[column] =
                qRgb(int(c.x() * 255 + 0.5f), int(c.y() * 255 + 0.5f), int(c.z() * 255 + 0.5f));
        }
    }
    MeshMaterial material;
    material.name = QStringLiteral("texture");
    material.texture = texture;
    geometry.materials = {material};
    geometry.materialRanges = {{0, int(geometry.indices.size() / 3), 0}};
    return geometry;
}

MeshGeometry makePointCloud(qint64 points)
{
    // The height field of twice as many triangles has as many vertices.
    MeshGeometry cloud = makeHeightField(2 * points);
    const float step = fieldWidth / float(gridFor(2 * points).columns);
    allocateLarge(cloud.normals, cloud.vertices.size());
    for (qsizetype v = 0; v < cloud.vertices.size(); ++v) {
        // The surface's slope from its heights a step to each side.
        const QVector3D &p = cloud.vertices[v];
        const float dx = heightAt(p.x() + step, p.y()) - heightAt(p.x() - step, p.y());
        const float dy = heightAt(p.x(), p.y() + step) - heightAt(p.x(), p.y() - step);
        cloud.normals[v] = QVector3D(-dx, -dy, 2 * step).normalized();
    }
    cloud.indices.clear();
    return cloud;
}

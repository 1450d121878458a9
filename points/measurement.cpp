// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/measurement.h"

#include "mesh/unitvector.h"
#include "points/polygon.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

float singleLength(const QVector3D &v)
{
    return float(preciseLength(v));
}

// The angle between two directions, in radians. Rounding can take the dot product of two unit
// vectors just beyond 1 or -1 for collinear or coincident points, where the arc cosine has no
// value; such a cosine is 1 or -1.
float angleBetween(const QVector3D &u, const QVector3D &v)
{
    const float cosine = QVector3D::dotProduct(unitVector(u), unitVector(v));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

} // namespace

float polylineLength(const QList<QVector3D> &points)
{
    float length = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        length += singleLength(points[i] - points[i - 1]);
    return length;
}

float angleAt(const QVector3D &a, const QVector3D &vertex, const QVector3D &b)
{
    // The constant as the program has always written it, not the full value of pi.
    return float(angleBetween(vertex - a, vertex - b) * 180 / 3.14159265);
}

QVector3D centroid(const QList<QVector3D> &points)
{
    if (points.isEmpty())
        return QVector3D();
    QVector3D sum;
    for (const QVector3D &p : points)
        sum += p;
    return sum / float(points.size());
}

float polygonArea(const QList<QVector3D> &points)
{
    return float(enclosedArea(points) / 100);
}

QList<QVector3D> areaSetPoints(const QList<QVector3D> &points)
{
    if (points.isEmpty())
        return {};
    QList<QVector3D> fan;
    fan.reserve(points.size() + 2);
    fan << centroid(points) << points << points.first();
    return fan;
}

std::optional<QList<QVector3D>> areaSetPolygon(const QList<QVector3D> &set)
{
    const qsizetype n = set.size();
    if (n < 5 || set[n - 1] != set[1])
        return std::nullopt;
    return set.mid(1, n - 2);
}

QList<int> areaSetTriangles(const QList<QVector3D> &set)
{
    const std::optional<QList<QVector3D>> polygon = areaSetPolygon(set);
    if (!polygon)
        return fanTriangles(set.size());
    QList<int> triangles = polygonTriangles(*polygon);
    for (int &corner : triangles)
        ++corner;
    return triangles;
}

std::optional<Measurement> measure(int typeId, const QList<QVector3D> &points)
{
    switch (typeId) {
    case PointCloud::Distance:
        if (points.size() < 2)
            return std::nullopt;
        return Measurement{polylineLength(points), points};
    case PointCloud::Angle:
        if (points.size() != 3)
            return std::nullopt;
        return Measurement{angleAt(points[0], points[1], points[2]), points};
    case PointCloud::Area:
        if (points.size() < 3)
            return std::nullopt;
        return Measurement{polygonArea(points), areaSetPoints(points)};
    default:
        return std::nullopt;
    }
}

ShownQuantity measuredQuantity(int typeId, float value, LengthUnit unit)
{
    switch (typeId) {
    case PointCloud::Distance:
        return shownLength(value, unit);
    case PointCloud::Angle:
        return {value, QCoreApplication::translate("Measurement", "degrees")};
    default:
        return shownArea(double(value) * 100, unit);
    }
}

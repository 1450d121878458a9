// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/polygon.h"

#include <array>
#include <cmath>

namespace {

struct Vector
{
    double x = 0, y = 0, z = 0;
};

Vector minus(const QVector3D &a, const QVector3D &b)
{
    return {double(a.x()) - b.x(), double(a.y()) - b.y(), double(a.z()) - b.z()};
}

Vector cross(const Vector &a, const Vector &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector &a, const Vector &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double length(const Vector &v)
{
    return std::sqrt(dot(v, v));
}

Vector vectorArea(const QList<QVector3D> &corners)
{
    Vector sum;
    for (qsizetype i = 1; i + 1 < corners.size(); ++i) {
        const Vector c = cross(minus(corners[i], corners[0]), minus(corners[i + 1], corners[0]));
        sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z};
    }
    return {sum.x / 2, sum.y / 2, sum.z / 2};
}

struct Point2
{
    double u, v;
};

// Twice the signed area of triangle abc: positive when it turns counter-clockwise.
double turn(const Point2 &a, const Point2 &b, const Point2 &c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

bool inTriangle(const Point2 &p, const Point2 &a, const Point2 &b, const Point2 &c)
{
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

// The corners in the plane normal to `normal`, seen from its tip: a polygon whose vector area
// points along the normal turns counter-clockwise there.
QList<Point2> projected(const QList<QVector3D> &corners, const Vector &normal)
{
    const Vector n{normal.x / length(normal), normal.y / length(normal), normal.z / length(normal)};
    // Any direction across the normal, then the one across both.
    const Vector helper = std::fabs(n.x) < 0.6 ? Vector{1, 0, 0} : Vector{0, 1, 0};
    const Vector cu = cross(helper, n);
    const Vector u{cu.x / length(cu), cu.y / length(cu), cu.z / length(cu)};
    const Vector v = cross(n, u);
    QList<Point2> points;
    points.reserve(corners.size());
    for (const QVector3D &corner : corners) {
        const Vector d = minus(corner, corners[0]);
        points.append({dot(d, u), dot(d, v)});
    }
    return points;
}

} // namespace

QList<int> fanTriangles(qsizetype count)
{
    QList<int> triangles;
    for (int i = 1; i + 1 < count; ++i)
        triangles << 0 << i << i + 1;
    return triangles;
}

double enclosedArea(const QList<QVector3D> &corners)
{
    return length(vectorArea(corners));
}

QList<int> polygonTriangles(const QList<QVector3D> &corners)
{
    const Vector normal = vectorArea(corners);
    if (corners.size() > maxEarClippedCorners || !(length(normal) > 0))
        return fanTriangles(corners.size());
    const QList<Point2> points = projected(corners, normal);

    // The corners not clipped yet, in order; an ear is a convex corner whose triangle holds no
    // other remaining corner.
    QList<int> left;
    for (int i = 0; i < corners.size(); ++i)
        left << i;
    QList<int> triangles;
    qsizetype miss = 0; // corners tried since the last ear
    for (qsizetype i = 0; left.size() > 3;) {
        const qsizetype n = left.size();
        const int a = left[(i + n - 1) % n], b = left[i % n], c = left[(i + 1) % n];
        bool ear = turn(points[a], points[b], points[c]) > 0;
        for (qsizetype k = 0; ear && k < n; ++k) {
            // A corner picked twice does not block its twin's ear.
            const QVector3D &p = corners[left[k]];
            ear = p == corners[a] || p == corners[b] || p == corners[c] ||
                  !inTriangle(points[left[k]], points[a], points[b], points[c]);
        }
        // A polygon that crosses itself may have no ear left: then any corner goes.
        if (ear || miss >= n) {
            triangles << a << b << c;
            left.remove(i % n);
            i %= n - 1;
            miss = 0;
        } else {
            i = (i + 1) % n;
            ++miss;
        }
    }
    triangles << left[0] << left[1] << left[2];
    return triangles;
}

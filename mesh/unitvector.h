// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>

#include <cmath>

// The length of `v` in double: QVector3D::length() rounds it to single precision.
inline double preciseLength(const QVector3D &v)
{
    return std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
}

// `v` scaled to length 1; the zero vector only for the zero vector. Qt's normalized() returns
// zero for every length up to 1e-5, which takes the normals of small triangles (a scan stored in
// metres) away.
inline QVector3D unitVector(const QVector3D &v)
{
    const double length = preciseLength(v);
    if (!(length > 0))
        return QVector3D();
    return QVector3D(float(v.x() / length), float(v.y() / length), float(v.z() / length));
}

// The unit normal of triangle (a, b, c), counter-clockwise corners seen from the side it points
// to; the zero vector only for a triangle of zero area.
inline QVector3D unitNormal(const QVector3D &a, const QVector3D &b, const QVector3D &c)
{
    return unitVector(QVector3D::crossProduct(b - a, c - a));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector3D>
#include <QtGlobal>

class Mesh;

// Which geometry of which mesh something was derived from. What is derived keeps copies of the
// mesh's lists while it lives, so their data cannot move elsewhere unnoticed: a change in place
// detaches them.
struct GeometryIdentity
{
    const Mesh *mesh = nullptr;
    quint64 generation = 0;
    const QVector3D *vertices = nullptr;
    const int *indices = nullptr;

    static GeometryIdentity of(const Mesh &mesh);
    bool operator==(const GeometryIdentity &other) const;
};

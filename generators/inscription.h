// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector2D>
#include <QtGlobal>

#include <vector>

// Writing pressed into a flat clay surface with a stylus: wedge-shaped strokes grouped into signs
// of an invented script, set in lines separated by ruled grooves. Answers how deep the incisions
// are at any point of the surface.
class Inscription
{
public:
    // The written part of the surface, in millimetres; y grows upwards, lines run along x.
    struct Area
    {
        float left, right, top, bottom;
    };

    // Fills the area with as many lines as fit, the last one only to `lastLineFill` (0..1) of
    // its width. The same `scriptSeed` gives the same repertoire of signs, `layoutSeed` chooses
    // which signs are written where.
    Inscription(const Area &area, float lastLineFill, quint64 scriptSeed, quint64 layoutSeed);

    // Depth below the surface at `point`, in millimetres; 0 outside the incisions.
    float depthAt(const QVector2D &point) const;

    // The deepest a stroke goes.
    static float maximumDepth();

    struct Wedge
    {
        QVector2D head;      // middle of the head's back edge, where the stylus went in deepest
        QVector2D direction; // unit vector from the head towards the tail
        float length;        // from the head's back edge to the end of the tail
        float pressure;      // scales the depth
    };

private:
    struct Groove
    {
        float y, left, right, phase;
    };

    void addWedge(const Wedge &wedge);
    float grooveDepthAt(const Groove &groove, const QVector2D &point) const;

    Area area;
    std::vector<Wedge> wedges;
    std::vector<Groove> grooves;
    // Wedges by grid cell, so that a point is tested against the few wedges near it only. The
    // grid reaches one cell beyond the area, where strokes at its border end.
    QVector2D gridOrigin;
    int columns, rows;
    std::vector<std::vector<int>> cells;
};

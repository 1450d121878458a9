// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Settings files made to hurt a reader, each small, each once costly: the text of a file that is
// read as a settings file beside a mesh. The tests read them; bench/settings_benchmark measures
// what they cost.

// `count` point sets, each nested in the points of the one before.
inline QByteArray nestedPointClouds(int count)
{
    QByteArray text = "<settings><domPointClouds>";
    for (int i = 0; i < count; ++i)
        text += "<domPointCloud text=\"set\" typeId=\"1\"><color red=\"255\" green=\"0\" "
                "blue=\"0\"/><points><point x=\"1\" y=\"2\" z=\"3\"/>";
    for (int i = 0; i < count; ++i)
        text += "</points></domPointCloud>";
    return text + "</domPointClouds></settings>";
}

// Unknown elements nested `levels` deep inside the root.
inline QByteArray deepNesting(int levels)
{
    return "<settings>" + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) +
           "</settings>";
}

// An annotation text made of `references` references to one entity of `length` characters.
inline QByteArray entityExpansion(int length, int references)
{
    return "<!DOCTYPE settings [<!ENTITY e \"" + QByteArray(length, 'x') +
           "\">]><settings><domPointClouds><domPointCloud text=\"" +
           QByteArray("&e;").repeated(references) + "\"/></domPointClouds></settings>";
}

// One point set of `count` points.
inline QByteArray manyPoints(int count)
{
    QByteArray text = "<settings><domPointClouds><domPointCloud text=\"outline\" typeId=\"0\">"
                      "<points>\n";
    const QByteArray point = "  <point x=\"123.456\" y=\"-78.9012\" z=\"3.14159\"/>\n";
    return text + point.repeated(count) + "</points></domPointCloud></domPointClouds></settings>";
}

// `count` point sets of one point each, as a file of many annotations holds them.
inline QByteArray manySets(int count)
{
    const QByteArray set = "  <domPointCloud text=\"Note on the rim, 12345\" typeId=\"0\">\n"
                           "   <color red=\"0\" green=\"0\" blue=\"255\"/>\n"
                           "   <points>\n"
                           "    <point x=\"123.456\" y=\"-78.9012\" z=\"3.14159\"/>\n"
                           "   </points>\n"
                           "  </domPointCloud>\n";
    return "<settings>\n <domPointClouds>\n" + set.repeated(count) +
           " </domPointClouds>\n"
           "</settings>\n";
}

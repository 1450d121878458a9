// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The stored point sets of a scan in forms other programs read: a table (CSV) and Web
// Annotations (an AnnotationPage of the IIIF Presentation API 4). Values are converted as the
// window shows them; points are in the scan's own coordinates and unit.

// The scan the annotations belong to: its file name (without folder) and the SHA-256 of its
// bytes, which ties them to that exact file.
struct AnnotatedScan
{
    QString fileName;
    QByteArray sha256;
};

// The SHA-256 of a file's bytes, read in pieces; none when it cannot be read, and `problem`
// says why.
std::optional<QByteArray> fileSha256(const QString &fileName, QString *problem);

// UTF-8, RFC 4180: a header, then a row per set: index, kind, text, value, unit, segments
// (separated by ";"), colour, point count, then x, y, z of each point.
QByteArray measurementsCsv(const QList<PointCloud> &stored, LengthUnit unit);

// JSON-LD: an AnnotationPage with the id `pageId` and one Annotation per set, its text as a
// TextualBody and its points as the selector of a SpecificResource of the scan.
QByteArray measurementsJson(const QList<PointCloud> &stored, LengthUnit unit,
                            const AnnotatedScan &scan, const QString &pageId);

// Whether a file name asks for one of the two forms: ".csv" or ".json", in any letter case.
bool isMeasurementFileName(const QString &fileName);

// Writes the stored sets of the scan in `meshFile` to `fileName` in the form its suffix names, as
// a whole or not at all (an existing file stays as it was). Empty on success, else why not.
QString exportMeasurements(const QString &fileName, const QList<PointCloud> &stored,
                           LengthUnit unit, const QString &meshFile);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/measurementexport.h"

#include "files/replacefile.h"
#include "points/setvalue.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, never in exponent form.
QString coordinate(float value)
{
    std::array<char, 64> text;
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(text.data(), end - text.data());
}

// A float value in JSON: the double of its shortest decimal, which JSON writes back the same.
double jsonNumber(float value)
{
    return std::strtod(coordinate(value).toLatin1().constData(), nullptr);
}

// Values are computed in single precision: seven digits hold them.
QString number(double value)
{
    return QString::number(value, 'g', 7);
}

// The unit of a value as the exports write it, whatever the window's language.
QString unitSymbol(int typeId, LengthUnit unit)
{
    const bool known = millimetresPerUnit(unit).has_value();
    switch (typeId) {
    case PointCloud::Distance:
        return known ? QStringLiteral("mm") : QStringLiteral("units");
    case PointCloud::Angle:
        return QStringLiteral("\u00b0");
    default:
        return known ? QStringLiteral("cm\u00b2") : QStringLiteral("units\u00b2");
    }
}

QString valueWithUnit(const PointCloud &set, LengthUnit unit)
{
    const std::optional<SetValue> value = storedSetValue(set, unit);
    if (!value)
        return QString();
    SetValue shown = *value;
    shown.total.unit = unitSymbol(set.typeId, unit);
    if (set.typeId == PointCloud::Angle)
        return valueText(shown).remove(QLatin1Char(' ')); // 90°
    return valueText(shown);
}

QString coordinateUnit(LengthUnit unit)
{
    return millimetresPerUnit(unit) ? unitKey(unit) : QStringLiteral("units");
}

// RFC 4180: a field with a comma, a quote or a line break goes in quotes, its quotes doubled.
QString csvField(QString text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); }))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString csvRow(const QStringList &fields, qsizetype width)
{
    QStringList row;
    row.reserve(width);
    for (const QString &field : fields)
        row << csvField(field);
    while (row.size() < width)
        row << QString();
    return row.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QString wktPositions(const QList<QVector3D> &points)
{
    QStringList positions;
    for (const QVector3D &p : points)
        positions << coordinate(p.x()) + QLatin1Char(' ') + coordinate(p.y()) + QLatin1Char(' ') +
                         coordinate(p.z());
    return positions.join(QLatin1String(", "));
}

// Where on the scan a set lies: a point, the polyline of a distance or an angle, the closed ring
// of an area, or the points of any other set.
Json selector(const PointCloud &set)
{
    const QList<QVector3D> points = pickedPoints(set);
    if (points.size() == 1) {
        const QVector3D p = points.first();
        return {{"type", "PointSelector"},
                {"x", jsonNumber(p.x())},
                {"y", jsonNumber(p.y())},
                {"z", jsonNumber(p.z())}};
    }
    QString wkt;
    if (set.typeId == PointCloud::Area && points.size() >= 3)
        wkt = QStringLiteral("POLYGON Z ((%1))").arg(wktPositions(points + QList{points.first()}));
    else if (set.typeId == PointCloud::Distance || set.typeId == PointCloud::Angle ||
             set.typeId == PointCloud::Area)
        wkt = QStringLiteral("LINESTRING Z (%1)").arg(wktPositions(points));
    else
        wkt = QStringLiteral("MULTIPOINT Z (%1)").arg(wktPositions(points));
    return {{"type", "WktSelector"}, {"value", wkt.toStdString()}};
}

// A measurement's body says its value too, unless its text says it already.
QString bodyText(const PointCloud &set, LengthUnit unit)
{
    const QString value = valueWithUnit(set, unit);
    if (value.isEmpty() || set.text.contains(value))
        return set.text;
    return set.text + QLatin1Char('\n') + value;
}

std::string meshFormat(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ply"))
        return "model/x-ply";
    if (suffix == QLatin1String("obj"))
        return "model/obj";
    if (suffix == QLatin1String("gltf"))
        return "model/gltf+json";
    if (suffix == QLatin1String("glb"))
        return "model/gltf-binary";
    return "model/stl";
}

} // namespace

std::optional<QByteArray> fileSha256(const QString &fileName, QString *problem)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
        *problem = file.errorString();
        return std::nullopt;
    }
    return hash.result();
}

QByteArray measurementsCsv(const QList<PointCloud> &stored, LengthUnit unit)
{
    qsizetype mostPoints = 0;
    for (const PointCloud &set : stored)
        mostPoints = std::max(mostPoints, pickedPoints(set).size());
    QStringList header{"index", "kind",     "text",   "value",
                       "unit",  "segments", "colour", "point count"};
    const QString pointUnit = coordinateUnit(unit);
    for (qsizetype i = 1; i <= mostPoints; ++i)
        for (const char *axis : {"x", "y", "z"})
            header << QStringLiteral("%1%2 (%3)").arg(QLatin1String(axis)).arg(i).arg(pointUnit);

    QString csv = csvRow(header, header.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const PointCloud &set = stored[i];
        const QList<QVector3D> points = pickedPoints(set);
        QStringList row{QString::number(i + 1), kindKey(set.typeId), set.text};
        if (const std::optional<SetValue> value = storedSetValue(set, unit)) {
            QStringList segments;
            for (const double segment : value->segments)
                segments << number(segment);
            row << number(value->total.value) << unitSymbol(set.typeId, unit)
                << segments.join(QLatin1Char(';'));
        } else {
            row << QString() << QString() << QString();
        }
        row << (set.color.isValid() ? set.color.name() : QString())
            << QString::number(points.size());
        for (const QVector3D &p : points)
            row << coordinate(p.x()) << coordinate(p.y()) << coordinate(p.z());
        csv += csvRow(row, header.size());
    }
    return csv.toUtf8();
}

QByteArray measurementsJson(const QList<PointCloud> &stored, LengthUnit unit,
                            const AnnotatedScan &scan, const QString &pageId)
{
    const QByteArray digest =
        scan.sha256.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // A Named Information URI (RFC 6920): the scan by the hash of its bytes.
    const Json source = {{"id", "ni:///sha-256;" + digest.toStdString()},
                         {"type", "Model"},
                         {"label", {{"none", Json::array({scan.fileName.toStdString()})}}},
                         {"format", meshFormat(scan.fileName)}};
    Json items = Json::array();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const PointCloud &set = stored[i];
        const bool annotation = set.typeId == PointCloud::Annotation;
        items.push_back(
            {{"id", QStringLiteral("%1#annotation-%2").arg(pageId).arg(i + 1).toStdString()},
             {"type", "Annotation"},
             {"motivation", Json::array({annotation ? "commenting" : "describing"})},
             {"body",
              {{"type", "TextualBody"},
               {"value", bodyText(set, unit).toStdString()},
               {"format", "text/plain"}}},
             {"target",
              {{"type", "SpecificResource"},
               {"source", source},
               {"selector", Json::array({selector(set)})}}}});
    }
    const Json page = {{"@context", "http://iiif.io/api/presentation/4/context.json"},
                       {"id", pageId.toStdString()},
                       {"type", "AnnotationPage"},
                       {"label",
                        {{"en", Json::array({QStringLiteral("Measurements and annotations of %1")
                                                 .arg(scan.fileName)
                                                 .toStdString()})}}},
                       {"items", items}};
    return QByteArray::fromStdString(page.dump(2, ' ', false, Json::error_handler_t::replace)) +
           '\n';
}

bool isMeasurementFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("json");
}

QString exportMeasurements(const QString &fileName, const QList<PointCloud> &stored,
                           LengthUnit unit, const QString &meshFile)
{
    if (!isMeasurementFileName(fileName))
        return QCoreApplication::translate("MeasurementExport",
                                           "the file name must end in .csv or .json");
    QByteArray contents;
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("csv")) {
        contents = measurementsCsv(stored, unit);
    } else {
        QString problem;
        const std::optional<QByteArray> sha256 = fileSha256(meshFile, &problem);
        if (!sha256)
            return QCoreApplication::translate("MeasurementExport", "cannot read the scan %1: %2")
                .arg(meshFile, problem);
        const QString pageId =
            QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString();
        contents =
            measurementsJson(stored, unit, {QFileInfo(meshFile).fileName(), *sha256}, pageId);
    }
    return replaceFile(fileName, contents);
}

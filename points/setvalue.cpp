// SPDX-License-Identifier: GPL-3.0-or-later
#include "points/setvalue.h"

#include "points/measurement.h"

#include <QStringList>

QString kindKey(int typeId)
{
    switch (typeId) {
    case PointCloud::Annotation:
        return QStringLiteral("annotation");
    case PointCloud::Distance:
        return QStringLiteral("distance");
    case PointCloud::Angle:
        return QStringLiteral("angle");
    case PointCloud::Area:
        return QStringLiteral("area");
    default:
        return QStringLiteral("points");
    }
}

QList<QVector3D> pickedPoints(const PointCloud &set)
{
    if (set.typeId == PointCloud::Area)
        return areaSetPolygon(set.points).value_or(set.points);
    return set.points;
}

std::optional<SetValue> measuredValue(int typeId, const QList<QVector3D> &points, LengthUnit unit)
{
    const std::optional<Measurement> measured = measure(typeId, points);
    if (!measured)
        return std::nullopt;
    SetValue value{measuredQuantity(typeId, measured->value, unit), {}};
    if (typeId == PointCloud::Distance && points.size() > 2) {
        for (qsizetype i = 1; i < points.size(); ++i)
            value.segments << shownLength(polylineLength({points[i - 1], points[i]}), unit).value;
    }
    return value;
}

std::optional<SetValue> storedSetValue(const PointCloud &set, LengthUnit unit)
{
    return measuredValue(set.typeId, pickedPoints(set), unit);
}

QString valueText(const SetValue &value)
{
    QString text = quantityText(value.total, measurementDigits);
    if (value.segments.isEmpty())
        return text;
    // The segments read like the total: to its decimals, or in exponent form where it is.
    const QString total = formatNumber(value.total.value, measurementDigits);
    const qsizetype point = total.indexOf(QLatin1Char('.'));
    const bool exponent = total.contains(QLatin1Char('e'));
    const int decimals = point < 0 ? 0 : int(total.size() - point - 1);
    QStringList segments;
    for (const double segment : value.segments)
        segments << (exponent ? formatNumber(segment, measurementDigits)
                              : QString::number(segment, 'f', decimals));
    return text + QStringLiteral(" (") + segments.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

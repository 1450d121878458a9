// SPDX-License-Identifier: GPL-3.0-or-later
// The stored sets as a table (CSV) and as Web Annotations (JSON-LD), and their files.
#include "files/measurementexport.h"
#include "filesizelimit.h"
#include "fixturefile.h"
#include "points/measurement.h"
#include "pointsetfixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(LengthUnit)

namespace {

const QList<QVector3D> rightAngle{{0, 0, 5}, {30, 0, 5}, {30, 40, 5}};
const QString iiif = QStringLiteral("http://iiif.io/api/presentation/4/context.json");
const QString pageId = QStringLiteral("file:///finds/tablet-measurements.json");

// A set of each kind, as the commands store them.
QList<PointCloud> everyKind()
{
    return {storedSet("Crack", PointCloud::Distance, rightAngle),
            storedSet("Glaze", PointCloud::Annotation, {{0.1f, 2, -3.5f}}, QColor(0, 128, 0)),
            storedSet("Corner", PointCloud::Angle, rightAngle, Qt::blue),
            storedSet("Flake", PointCloud::Area,
                      areaSetPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), Qt::yellow),
            storedSet("From a file", 7, {{1, 2, 3}, {4, 5, 6}}, Qt::black)};
}

AnnotatedScan tablet()
{
    return {QStringLiteral("tablet.ply"),
            QCryptographicHash::hash("scan", QCryptographicHash::Sha256)};
}

QJsonObject page(const QList<PointCloud> &stored, LengthUnit unit = LengthUnit::Millimetre)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(measurementsJson(stored, unit, tablet(), pageId), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("not a JSON object: %s", qPrintable(error.errorString()));
    return document.object();
}

// What is wrong with the shape of a JSON value: the keys an object has (no more, no fewer) and
// the type of each value, with the path to it.
class Shape
{
public:
    QStringList problems;

    bool object(const QJsonValue &value, const QString &path, const QStringList &keys)
    {
        if (!value.isObject())
            return fail(path, QStringLiteral("not an object"));
        QStringList present = value.toObject().keys();
        QStringList expected = keys;
        present.sort();
        expected.sort();
        if (present != expected)
            return fail(path,
                        QStringLiteral("keys %1, not %2")
                            .arg(present.join(QLatin1Char(',')), expected.join(QLatin1Char(','))));
        return true;
    }
    void string(const QJsonValue &value, const QString &path, const QString &exactly = QString())
    {
        if (!value.isString() || value.toString().isEmpty())
            fail(path, QStringLiteral("not a non-empty string"));
        else if (!exactly.isNull() && value.toString() != exactly)
            fail(path, QStringLiteral("'%1', not '%2'").arg(value.toString(), exactly));
    }
    void number(const QJsonValue &value, const QString &path)
    {
        if (!value.isDouble())
            fail(path, QStringLiteral("not a number"));
    }
    // A language map: each language a list of strings.
    void label(const QJsonValue &value, const QString &path)
    {
        if (!value.isObject() || value.toObject().isEmpty())
            return void(fail(path, QStringLiteral("not a language map")));
        const QJsonObject map = value.toObject();
        for (auto language = map.begin(); language != map.end(); ++language) {
            if (!language->isArray() || language->toArray().isEmpty())
                fail(path + '.' + language.key(), QStringLiteral("not a list"));
            for (const QJsonValue &text : language->toArray())
                string(text, path + '.' + language.key());
        }
    }

private:
    bool fail(const QString &path, const QString &problem)
    {
        problems << path + QStringLiteral(": ") + problem;
        return false;
    }
};

void checkSelector(Shape &shape, const QJsonValue &selector, const QString &path)
{
    const QString type = selector.toObject().value(QLatin1String("type")).toString();
    if (type == QLatin1String("PointSelector")) {
        if (shape.object(selector, path, {"type", "x", "y", "z"}))
            for (const char *axis : {"x", "y", "z"})
                shape.number(selector[QLatin1String(axis)], path + '.' + axis);
    } else if (shape.object(selector, path, {"type", "value"})) {
        shape.string(selector[QLatin1String("type")], path + QStringLiteral(".type"),
                     QStringLiteral("WktSelector"));
        shape.string(selector[QLatin1String("value")], path + QStringLiteral(".value"));
    }
}

// An AnnotationPage of the IIIF Presentation API 4 as Orvanex writes it.
QStringList shapeProblems(const QJsonObject &annotationPage)
{
    Shape shape;
    if (!shape.object(annotationPage, "page", {"@context", "id", "type", "label", "items"}))
        return shape.problems;
    shape.string(annotationPage["@context"], "@context", iiif);
    shape.string(annotationPage["id"], "id");
    shape.string(annotationPage["type"], "type", "AnnotationPage");
    shape.label(annotationPage["label"], "label");
    if (!annotationPage["items"].isArray())
        return shape.problems << QStringLiteral("items: not a list");
    const QJsonArray items = annotationPage["items"].toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString path = QStringLiteral("items[%1]").arg(i);
        const QJsonValue item = items[i];
        if (!shape.object(item, path, {"id", "type", "motivation", "body", "target"}))
            continue;
        shape.string(item["id"], path + ".id");
        shape.string(item["type"], path + ".type", "Annotation");
        const QJsonArray motivation = item["motivation"].toArray();
        if (motivation.size() != 1 ||
            !QStringList{"commenting", "describing"}.contains(motivation.first().toString()))
            shape.problems << path + ".motivation: not [commenting] or [describing]";
        if (shape.object(item["body"], path + ".body", {"type", "value", "format"})) {
            shape.string(item["body"]["type"], path + ".body.type", "TextualBody");
            shape.string(item["body"]["value"], path + ".body.value");
            shape.string(item["body"]["format"], path + ".body.format", "text/plain");
        }
        const QJsonValue target = item["target"];
        if (!shape.object(target, path + ".target", {"type", "source", "selector"}))
            continue;
        shape.string(target["type"], path + ".target.type", "SpecificResource");
        const QJsonValue source = target["source"];
        if (shape.object(source, path + ".source", {"id", "type", "label", "format"})) {
            shape.string(source["id"], path + ".source.id");
            shape.string(source["type"], path + ".source.type", "Model");
            shape.label(source["label"], path + ".source.label");
            shape.string(source["format"], path + ".source.format");
        }
        const QJsonArray selectors = target["selector"].toArray();
        if (selectors.size() != 1)
            shape.problems << path + ".selector: not a list of one";
        else
            checkSelector(shape, selectors.first(), path + ".selector[0]");
    }
    return shape.problems;
}

QJsonObject selectorOf(const QJsonObject &annotationPage, int item)
{
    return annotationPage["items"][item]["target"]["selector"][0].toObject();
}

} // namespace

class TestMeasurementExport : public QObject
{
    Q_OBJECT

private slots:
    void csvTable_data();
    void csvTable();
    void jsonShape();
    void selectors_data();
    void selectors();
    void bodies_data();
    void bodies();
    void sourceNamesTheScan();
    void fileSha256();
    void exportFiles_data();
    void exportFiles();
    void failedExportKeepsTheOldFile();
};

void TestMeasurementExport::csvTable_data()
{
    QTest::addColumn<QList<PointCloud>>("stored");
    QTest::addColumn<LengthUnit>("unit");
    QTest::addColumn<QByteArray>("csv");

    const QByteArray header = "index,kind,text,value,unit,segments,colour,point count";
    QTest::newRow("none") << QList<PointCloud>{} << LengthUnit::Millimetre << header + "\r\n";
    QTest::newRow("a distance over three points")
        << QList<PointCloud>{storedSet("Crack", PointCloud::Distance, rightAngle)}
        << LengthUnit::Millimetre
        << header + ",x1 (mm),y1 (mm),z1 (mm),x2 (mm),y2 (mm),z2 (mm),x3 (mm),y3 (mm),z3 (mm)\r\n"
                    "1,distance,Crack,70,mm,30;40,#ff0000,3,0,0,5,30,0,5,30,40,5\r\n";
    // Rows as wide as the widest; quotes around a field with a comma, a quote or a line break.
    QTest::newRow("every kind, texts to quote")
        << QList<PointCloud>{storedSet("Rim, \"north\"\nside", PointCloud::Annotation, {{1, 2, 3}}),
                             storedSet("Corner", PointCloud::Angle, rightAngle, Qt::blue),
                             storedSet("Flake \u2013 glaze", PointCloud::Area,
                                       areaSetPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}),
                                       Qt::yellow)}
        << LengthUnit::Millimetre
        << header + ",x1 (mm),y1 (mm),z1 (mm),x2 (mm),y2 (mm),z2 (mm),x3 (mm),y3 (mm),z3 (mm)\r\n"
                    "1,annotation,\"Rim, \"\"north\"\"\nside\",,,,#ff0000,1,1,2,3,,,,,,\r\n"
                    "2,angle,Corner,90,\u00b0,,#0000ff,3,0,0,5,30,0,5,30,40,5\r\n"
                    "3,area,Flake \u2013 glaze,0.5,cm\u00b2,,#ffff00,3,0,0,0,10,0,0,10,10,0\r\n";
    QTest::newRow("a scan in metres")
        << QList<PointCloud>{storedSet("Crack", PointCloud::Distance,
                                       {{0, 0, 0.005f}, {0.03f, 0, 0.005f}})}
        << LengthUnit::Metre
        << header + ",x1 (m),y1 (m),z1 (m),x2 (m),y2 (m),z2 (m)\r\n"
                    "1,distance,Crack,30,mm,,#ff0000,2,0,0,0.005,0.03,0,0.005\r\n";
    QTest::newRow("unit unknown")
        << QList<PointCloud>{storedSet("Crack", PointCloud::Distance, {{0, 0, 0}, {3, 4, 0}})}
        << LengthUnit::Unknown
        << header + ",x1 (units),y1 (units),z1 (units),x2 (units),y2 (units),z2 (units)\r\n"
                    "1,distance,Crack,5,units,,#ff0000,2,0,0,0,3,4,0\r\n";
}

void TestMeasurementExport::csvTable()
{
    QFETCH(QList<PointCloud>, stored);
    QFETCH(LengthUnit, unit);
    QFETCH(QByteArray, csv);
    QCOMPARE(measurementsCsv(stored, unit), csv);
}

void TestMeasurementExport::jsonShape()
{
    const QByteArray text = measurementsJson(everyKind(), LengthUnit::Millimetre, tablet(), pageId);
    // JSON-LD processors look for the context first.
    QVERIFY(text.startsWith("{\n  \"@context\""));
    const QJsonObject annotationPage = page(everyKind());
    const QStringList problems = shapeProblems(annotationPage);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(annotationPage["id"].toString(), pageId);
    const QJsonArray items = annotationPage["items"].toArray();
    QCOMPARE(items.size(), 5);
    QStringList ids;
    for (const QJsonValue &item : items)
        ids << item["id"].toString();
    QCOMPARE(ids.first(), pageId + QStringLiteral("#annotation-1"));
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);
    QCOMPARE(items[0]["motivation"][0].toString(), QStringLiteral("describing"));
    QCOMPARE(items[1]["motivation"][0].toString(), QStringLiteral("commenting"));
    QVERIFY(shapeProblems(page({})).isEmpty());
}

void TestMeasurementExport::selectors_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value"); // a PointSelector's x, y and z

    QTest::newRow("distance") << 0 << "WktSelector"
                              << "LINESTRING Z (0 0 5, 30 0 5, 30 40 5)";
    QTest::newRow("point") << 1 << "PointSelector"
                           << "0.1 2 -3.5";
    QTest::newRow("angle") << 2 << "WktSelector"
                           << "LINESTRING Z (0 0 5, 30 0 5, 30 40 5)";
    // The corners as picked, closed: not the centroid the set keeps for drawing.
    QTest::newRow("area") << 3 << "WktSelector"
                          << "POLYGON Z ((0 0 0, 10 0 0, 10 10 0, 0 10 0, 0 0 0))";
    QTest::newRow("kind from a file") << 4 << "WktSelector"
                                      << "MULTIPOINT Z (1 2 3, 4 5 6)";
}

void TestMeasurementExport::selectors()
{
    QFETCH(int, item);
    QFETCH(QString, type);
    QFETCH(QString, value);
    const QJsonObject selector = selectorOf(page(everyKind()), item);
    QCOMPARE(selector["type"].toString(), type);
    if (type == QLatin1String("PointSelector"))
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(selector["x"].toDouble())
                     .arg(selector["y"].toDouble())
                     .arg(selector["z"].toDouble()),
                 value);
    else
        QCOMPARE(selector["value"].toString(), value);
}

void TestMeasurementExport::bodies_data()
{
    QTest::addColumn<PointCloud>("set");
    QTest::addColumn<QString>("body");

    QTest::newRow("annotation: its text, every line")
        << storedSet("Rim\nnorth side", PointCloud::Annotation, {{1, 2, 3}}) << "Rim\nnorth side";
    QTest::newRow("measurement: its text, then its value")
        << storedSet("Crack", PointCloud::Distance, rightAngle) << "Crack\n70 mm (30 + 40)";
    QTest::newRow("measurement whose text says its value")
        << storedSet("Length: 70 mm (30 + 40)", PointCloud::Distance, rightAngle)
        << "Length: 70 mm (30 + 40)";
    QTest::newRow("angle") << storedSet("Corner", PointCloud::Angle, rightAngle)
                           << "Corner\n90\u00b0";
}

void TestMeasurementExport::bodies()
{
    QFETCH(PointCloud, set);
    QFETCH(QString, body);
    QCOMPARE(page({set})["items"][0]["body"]["value"].toString(), body);
}

// By its name and the SHA-256 of its bytes, as a Named Information URI (RFC 6920).
void TestMeasurementExport::sourceNamesTheScan()
{
    const QJsonObject source = page(everyKind())["items"][0]["target"]["source"].toObject();
    const QString id = source["id"].toString();
    QVERIFY(id.startsWith(QStringLiteral("ni:///sha-256;")));
    QCOMPARE(QByteArray::fromBase64(id.mid(14).toLatin1(), QByteArray::Base64UrlEncoding),
             tablet().sha256);
    QCOMPARE(source["label"]["none"][0].toString(), QStringLiteral("tablet.ply"));
    QCOMPARE(source["format"].toString(), QStringLiteral("model/x-ply"));
}

void TestMeasurementExport::fileSha256()
{
    QTemporaryDir dir;
    const QString file = writeFixtureFile(dir.filePath(QStringLiteral("abc")), "abc");
    QString problem;
    QCOMPARE(::fileSha256(file, &problem)->toHex(),
             QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QVERIFY(!::fileSha256(dir.filePath(QStringLiteral("missing")), &problem));
    QVERIFY(!problem.isEmpty());
}

void TestMeasurementExport::exportFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("problem"); // empty: written

    QTest::newRow("csv") << "tablet.csv"
                         << "tablet.ply" << QString();
    QTest::newRow("json, suffix in capitals") << "tablet.JSON"
                                              << "tablet.ply" << QString();
    QTest::newRow("csv needs no scan") << "tablet.csv"
                                       << "missing.ply" << QString();
    QTest::newRow("json needs the scan") << "tablet.json"
                                         << "missing.ply"
                                         << "cannot read the scan";
    QTest::newRow("another suffix") << "tablet.xml"
                                    << "tablet.ply"
                                    << "must end in .csv or .json";
}

// Written whole in place of an older export, or not at all.
void TestMeasurementExport::exportFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, scan);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    writeFixtureFile(dir.filePath(QStringLiteral("tablet.ply")), "ply\n");
    const QString fileName = dir.filePath(name);
    const QByteArray old = "an older export";
    writeFixtureFile(fileName, old);

    const QString error =
        exportMeasurements(fileName, everyKind(), LengthUnit::Millimetre, dir.filePath(scan));
    QFile written(fileName);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    if (problem.isEmpty()) {
        QCOMPARE(error, QString());
        QVERIFY(contents.startsWith(name.endsWith(QLatin1String("csv")) ? "index," : "{"));
    } else {
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(contents, old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// A disk that fills while the new export is written leaves the old one as it was.
void TestMeasurementExport::failedExportKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("tablet.csv"));
    const QByteArray old = "index,kind\r\n";
    writeFixtureFile(fileName, old);
    QList<PointCloud> many;
    for (int i = 0; i < 100; ++i)
        many << everyKind();
    QString error;
    {
        const FileSizeLimit limit(rlim_t(old.size()) + 100);
        error = exportMeasurements(fileName, many, LengthUnit::Millimetre, QString());
    }
    QVERIFY(!error.isEmpty());
    QFile kept(fileName);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tablet.csv")});
}

QTEST_APPLESS_MAIN(TestMeasurementExport)
#include "tst_measurementexport.moc"

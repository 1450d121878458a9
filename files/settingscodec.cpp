#include "files/settingscodec.h"

#include "files/settingsnumbers.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>

namespace {

// Some characters XML 1.0 cannot hold at all, not even escaped; a file with one would not read
// back, so they become U+FFFD.
QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        safe += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return safe;
}

class SettingsWriter
{
public:
    explicit SettingsWriter(QByteArray *text)
        : xml(text)
    {
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
    }

    void write(const Settings &settings)
    {
        xml.writeStartElement(QStringLiteral("settings"));
        if (!settings.meshFile.isEmpty())
            xml.writeAttribute(QStringLiteral("mesh"), xmlSafe(settings.meshFile));
        xml.writeStartElement(QStringLiteral("misc"));
        writeSwitch(QStringLiteral("lighting"), settings.lighting);
        writeSwitch(QStringLiteral("vertexColors"), settings.vertexColors);
        writeSwitch(QStringLiteral("paintAnnotations"), settings.paintAnnotations);
        writeColor(QStringLiteral("background"), settings.backgroundLowerColor);
        writeColor(QStringLiteral("background"), settings.backgroundUpperColor);
        writeColor(QStringLiteral("flatColor"), settings.flatColor);
        xml.writeEndElement();

        xml.writeEmptyElement(QStringLiteral("view"));
        xml.writeAttribute(QStringLiteral("camVerticalRotation"),
                           doubleToString(settings.camVerticalRotation));
        xml.writeAttribute(QStringLiteral("camHorizontalRotation"),
                           doubleToString(settings.camHorizontalRotation));
        xml.writeAttribute(QStringLiteral("camDistanceToOrigin"),
                           doubleToString(settings.camDistanceToOrigin));

        for (std::size_t i = 0; i < settings.lights.size(); ++i)
            writeLight(QStringLiteral("light%1").arg(i), settings.lights[i]);

        xml.writeStartElement(QStringLiteral("domPointClouds"));
        for (const PointCloud &set : settings.pointClouds)
            writePointCloud(set);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }

private:
    void writeSwitch(const QString &name, bool on)
    {
        xml.writeAttribute(name, QString::number(int(on)));
    }

    void writeColor(const QString &name, const QVector3D &color)
    {
        xml.writeEmptyElement(name);
        xml.writeAttribute(QStringLiteral("red"), doubleToString(color.x()));
        xml.writeAttribute(QStringLiteral("green"), doubleToString(color.y()));
        xml.writeAttribute(QStringLiteral("blue"), doubleToString(color.z()));
    }

    void writeLight(const QString &name, const Light &light)
    {
        xml.writeEmptyElement(name);
        writeSwitch(QStringLiteral("isOn"), light.isOn);
        writeSwitch(QStringLiteral("isVisible"), light.isVisible);
        xml.writeAttribute(QStringLiteral("intensity"), QString::number(light.intensity));
        xml.writeAttribute(QStringLiteral("vRotation"), floatToString(light.vRotation));
        xml.writeAttribute(QStringLiteral("hRotation"), floatToString(light.hRotation));
        xml.writeAttribute(QStringLiteral("distanceToOrigin"),
                           floatToString(light.distanceToOrigin));
        xml.writeAttribute(QStringLiteral("transformation"), matrixToString(light.transformation));
        xml.writeAttribute(QStringLiteral("position"),
                           vectorToString(QVector4D(light.position, 0)));
    }

    void writePointCloud(const PointCloud &set)
    {
        xml.writeStartElement(QStringLiteral("domPointCloud"));
        xml.writeAttribute(QStringLiteral("text"), xmlSafe(set.text));
        xml.writeAttribute(QStringLiteral("typeId"), QString::number(set.typeId));
        xml.writeEmptyElement(QStringLiteral("color"));
        xml.writeAttribute(QStringLiteral("red"), QString::number(set.color.red()));
        xml.writeAttribute(QStringLiteral("green"), QString::number(set.color.green()));
        xml.writeAttribute(QStringLiteral("blue"), QString::number(set.color.blue()));
        xml.writeStartElement(QStringLiteral("points"));
        for (const QVector3D &point : set.points) {
            xml.writeEmptyElement(QStringLiteral("point"));
            xml.writeAttribute(QStringLiteral("x"), floatToString(point.x()));
            xml.writeAttribute(QStringLiteral("y"), floatToString(point.y()));
            xml.writeAttribute(QStringLiteral("z"), floatToString(point.z()));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }

    QXmlStreamWriter xml;
};

// Reads the settings as a stream, without building a tree: memory follows what is kept, not the
// nesting or the element count of the text. Each element is looked up where the format puts it,
// among the direct children of its parent, and the first one of a name counts; others are
// skipped once, however deep they go.
class SettingsReader
{
public:
    explicit SettingsReader(const QByteArray &text)
    {
        // Through a device the text is decoded piece by piece, not into one copy of it all.
        buffer.setData(text); // shared, not copied
        buffer.open(QIODevice::ReadOnly);
        xml.setDevice(&buffer);
        xml.setNamespaceProcessing(false);
        // Entities a document declares could otherwise multiply a small file into gigabytes of
        // text: every reference (each begins with "&") may expand to at most its share of a
        // total that no settings file needs.
        const qsizetype references = std::max<qsizetype>(1, text.count('&'));
        xml.setEntityExpansionLimit(int(std::min<qsizetype>(4096, maxExpandedText / references)));
        settings.lights.fill(readLight(QXmlStreamAttributes()));
    }

    std::optional<Settings> read(QString *error)
    {
        rootSeen = xml.readNextStartElement(); // the root, whatever its name
        if (rootSeen) {
            settings.meshFile = xml.attributes().value(QLatin1String("mesh")).toString();
            readChildren([this] { readRootChild(); });
        }
        while (!xml.atEnd() && !xml.hasError())
            xml.readNext(); // to the end: what follows the root must be well-formed too
        if (!xml.hasError() && !rootSeen)
            xml.raiseError(QStringLiteral("Start tag expected."));
        if (xml.hasError()) {
            if (error)
                *error = QStringLiteral("line %1, column %2: %3")
                             .arg(xml.lineNumber())
                             .arg(xml.columnNumber())
                             .arg(xml.errorString());
            return std::nullopt;
        }
        return std::move(settings);
    }

private:
    static constexpr qsizetype maxExpandedText = 1 << 22;
    static constexpr int maxDepth = 256;

    // Calls `child` at the start of each child element of the current one; whatever `child`
    // leaves unread of it is skipped.
    template <typename Child> void readChildren(Child child)
    {
        ++depth;
        while (xml.readNextStartElement()) {
            child();
            if (xml.isStartElement())
                skipElement();
        }
        --depth;
    }

    // Skips the current element with all it holds. The format nests five levels; a document
    // nested far deeper is no settings file, and is refused before the parser spends time on it.
    void skipElement()
    {
        for (int level = 1; level > 0 && !xml.atEnd();) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && depth + ++level > maxDepth)
                xml.raiseError(
                    QStringLiteral("Elements nested deeper than %1 levels.").arg(maxDepth));
            else if (token == QXmlStreamReader::EndElement)
                --level;
        }
    }

    // True for the first child named `wanted` only.
    static bool firstOfName(QStringView name, QLatin1String wanted, bool &seen)
    {
        if (seen || name != wanted)
            return false;
        return seen = true;
    }

    static bool isOn(const QXmlStreamAttributes &attributes, QLatin1String name)
    {
        return attributes.value(name) == QLatin1String("1");
    }
    static float number(const QXmlStreamAttributes &attributes, QLatin1String name)
    {
        return stringToFloat(attributes.value(name).toString());
    }
    static QVector3D color(const QXmlStreamAttributes &attributes)
    {
        return QVector3D(number(attributes, QLatin1String("red")),
                         number(attributes, QLatin1String("green")),
                         number(attributes, QLatin1String("blue")));
    }
    static int colorComponent(const QXmlStreamAttributes &attributes, QLatin1String name)
    {
        return qBound(0, stringToInt(attributes.value(name).toString()), 255);
    }

    // A light the file does not name reads as one of no attributes.
    static Light readLight(const QXmlStreamAttributes &attributes)
    {
        Light light;
        light.isOn = isOn(attributes, QLatin1String("isOn"));
        light.isVisible = isOn(attributes, QLatin1String("isVisible"));
        // Truncated toward zero, within the grey levels a light has.
        light.intensity = int(qBound(0.0f, number(attributes, QLatin1String("intensity")), 255.0f));
        light.vRotation = number(attributes, QLatin1String("vRotation"));
        light.hRotation = number(attributes, QLatin1String("hRotation"));
        light.distanceToOrigin = number(attributes, QLatin1String("distanceToOrigin"));
        light.transformation =
            stringToMatrix(attributes.value(QLatin1String("transformation")).toString());
        light.position =
            stringToVector(attributes.value(QLatin1String("position")).toString()).toVector3D();
        return light;
    }

    void readRootChild()
    {
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (firstOfName(name, QLatin1String("misc"), miscSeen)) {
            readMisc(attributes);
        } else if (firstOfName(name, QLatin1String("view"), viewSeen)) {
            settings.camVerticalRotation = number(attributes, QLatin1String("camVerticalRotation"));
            settings.camHorizontalRotation =
                number(attributes, QLatin1String("camHorizontalRotation"));
            settings.camDistanceToOrigin = number(attributes, QLatin1String("camDistanceToOrigin"));
        } else if (firstOfName(name, QLatin1String("domPointClouds"), pointCloudsSeen)) {
            readChildren([this] {
                if (xml.name() == QLatin1String("domPointCloud"))
                    readPointCloud();
            });
        } else {
            static const std::array<QLatin1String, 4> lightNames{
                QLatin1String("light0"), QLatin1String("light1"), QLatin1String("light2"),
                QLatin1String("light3")};
            for (std::size_t i = 0; i < lightNames.size(); ++i) {
                if (firstOfName(name, lightNames[i], lightSeen[i]))
                    settings.lights[i] = readLight(attributes);
            }
        }
    }

    void readMisc(const QXmlStreamAttributes &attributes)
    {
        settings.lighting = isOn(attributes, QLatin1String("lighting"));
        settings.vertexColors = isOn(attributes, QLatin1String("vertexColors"));
        settings.paintAnnotations = isOn(attributes, QLatin1String("paintAnnotations"));
        int backgrounds = 0;
        bool flatColorSeen = false;
        readChildren([&] {
            if (xml.name() == QLatin1String("background") && backgrounds < 2)
                (backgrounds++ == 0 ? settings.backgroundLowerColor
                                    : settings.backgroundUpperColor) = color(xml.attributes());
            else if (firstOfName(xml.name(), QLatin1String("flatColor"), flatColorSeen))
                settings.flatColor = color(xml.attributes());
        });
    }

    void readPointCloud()
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        PointCloud set;
        set.text = attributes.value(QLatin1String("text")).toString();
        set.typeId = stringToInt(attributes.value(QLatin1String("typeId")).toString());
        set.color = QColor(0, 0, 0);
        bool colorSeen = false;
        bool pointsSeen = false;
        readChildren([&] {
            if (firstOfName(xml.name(), QLatin1String("color"), colorSeen)) {
                const QXmlStreamAttributes components = xml.attributes();
                set.color = QColor(colorComponent(components, QLatin1String("red")),
                                   colorComponent(components, QLatin1String("green")),
                                   colorComponent(components, QLatin1String("blue")));
            } else if (firstOfName(xml.name(), QLatin1String("points"), pointsSeen)) {
                readChildren([&] {
                    if (xml.name() != QLatin1String("point"))
                        return;
                    const QXmlStreamAttributes point = xml.attributes();
                    set.points << QVector3D(number(point, QLatin1String("x")),
                                            number(point, QLatin1String("y")),
                                            number(point, QLatin1String("z")));
                });
            }
        });
        set.points.squeeze();
        settings.pointClouds << std::move(set);
    }

    QBuffer buffer;
    QXmlStreamReader xml;
    Settings settings;
    int depth = 0; // of the element whose children are being read
    bool rootSeen = false;
    bool miscSeen = false;
    bool viewSeen = false;
    bool pointCloudsSeen = false;
    std::array<bool, 4> lightSeen{};
};

} // namespace

QByteArray settingsToXml(const Settings &settings)
{
    QByteArray text;
    SettingsWriter(&text).write(settings);
    // Formatting starts every element on a new line, the first one too.
    if (text.startsWith('\n'))
        text.remove(0, 1);
    return text;
}

std::optional<Settings> settingsFromXml(const QByteArray &text, QString *error)
{
    return SettingsReader(text).read(error);
}

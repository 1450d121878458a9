// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settingscodec.h"

#include "files/settingsnumbers.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cstring>
// Debian's expat is built with DTD support; its header declares the limits on entity expansion
// only where this says so.
#define XML_DTD
#include <expat.h>
#include <memory>
#include <vector>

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
        if (settings.lengthUnit)
            xml.writeAttribute(QStringLiteral("lengthUnit"), unitKey(*settings.lengthUnit));
        if (settings.lightsFollowCamera)
            writeSwitch(QStringLiteral("lightsFollowCamera"), *settings.lightsFollowCamera);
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
        if (settings.orthographic)
            writeSwitch(QStringLiteral("orthographic"), *settings.orthographic);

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

// The value of the attribute `name` in expat's list of names and values; none when absent.
const char *attribute(const XML_Char **attributes, const char *name)
{
    for (; attributes[0]; attributes += 2) {
        if (std::strcmp(attributes[0], name) == 0)
            return attributes[1];
    }
    return nullptr;
}

QString text(const XML_Char **attributes, const char *name)
{
    return QString::fromUtf8(attribute(attributes, name));
}

bool isOn(const XML_Char **attributes, const char *name)
{
    const char *value = attribute(attributes, name);
    return value && std::strcmp(value, "1") == 0;
}

// A switch that files of the older form lack: none where the element does not have it.
std::optional<bool> optionalSwitch(const XML_Char **attributes, const char *name)
{
    if (!attribute(attributes, name))
        return std::nullopt;
    return isOn(attributes, name);
}

// Numbers straight from the UTF-8 text: most of a large file is numbers.
float number(const XML_Char **attributes, const char *name)
{
    const char *value = attribute(attributes, name);
    return value ? stringToFloat(std::string_view(value)) : 0;
}

int integer(const XML_Char **attributes, const char *name)
{
    const char *value = attribute(attributes, name);
    return value ? stringToInt(std::string_view(value)) : 0;
}

QVector3D readColor(const XML_Char **attributes)
{
    return QVector3D(number(attributes, "red"), number(attributes, "green"),
                     number(attributes, "blue"));
}

int colorComponent(const XML_Char **attributes, const char *name)
{
    return qBound(0, integer(attributes, name), 255);
}

// A light the file does not name reads as one of no attributes.
Light readLight(const XML_Char **attributes)
{
    Light light;
    light.isOn = isOn(attributes, "isOn");
    light.isVisible = isOn(attributes, "isVisible");
    // Truncated toward zero, within the grey levels a light has.
    light.intensity = int(qBound(0.0f, number(attributes, "intensity"), 255.0f));
    light.vRotation = number(attributes, "vRotation");
    light.hRotation = number(attributes, "hRotation");
    light.distanceToOrigin = number(attributes, "distanceToOrigin");
    light.transformation = stringToMatrix(text(attributes, "transformation"));
    light.position = stringToVector(text(attributes, "position")).toVector3D();
    return light;
}

// Reads the settings with expat as a stream, without building a tree: memory follows what is
// kept, not the nesting or the element count of the text, and time the length of the text. Each
// element is looked up where the format puts it, among the direct children of its parent, and the
// first one of a name counts; all else is passed over.
class SettingsReader
{
public:
    std::optional<Settings> read(const QByteArray &text, QString *error)
    {
        const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> owner(
            XML_ParserCreate(nullptr), XML_ParserFree);
        parser = owner.get();
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &SettingsReader::started, &SettingsReader::ended);
        // Entities a document declares could multiply a small file into gigabytes of text: what
        // they expand to may reach the file's own size, or 4 MB in a small file.
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 2.0f);
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 4 << 20);
        const XML_Char *none[] = {nullptr};
        settings.lights.fill(readLight(none));

        // In pieces that an int counts.
        const char *data = text.constData();
        qsizetype left = text.size();
        XML_Status status;
        do {
            const int length = int(std::min<qsizetype>(left, 1 << 30));
            left -= length;
            status = XML_Parse(parser, data, length, left == 0);
            data += length;
        } while (status == XML_STATUS_OK && left > 0);
        if (status == XML_STATUS_OK)
            return std::move(settings);
        if (error) {
            const QString reason =
                problem.isEmpty() ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser)))
                                  : problem;
            *error = QStringLiteral("line %1, column %2: %3")
                         .arg(XML_GetCurrentLineNumber(parser))
                         .arg(XML_GetCurrentColumnNumber(parser) + 1)
                         .arg(reason);
        }
        return std::nullopt;
    }

private:
    // The format nests five levels; a document nested far deeper is no settings file, and is
    // refused before the parser spends time on it.
    static constexpr std::size_t maxDepth = 256;

    // What an open element is to the reader; its children's meaning depends on it.
    enum class Element
    {
        Root,
        Misc,
        PointClouds,
        PointCloud,
        Points,
        Other // read already, or unknown: its children are passed over
    };

    static void XMLCALL started(void *reader, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<SettingsReader *>(reader)->start(name, attributes);
    }
    static void XMLCALL ended(void *reader, const XML_Char *)
    {
        static_cast<SettingsReader *>(reader)->open.pop_back();
    }

    // True for the first child named `wanted` only.
    static bool firstOfName(const char *name, const char *wanted, bool &seen)
    {
        if (seen || std::strcmp(name, wanted) != 0)
            return false;
        return seen = true;
    }

    void start(const char *name, const XML_Char **attributes)
    {
        if (open.size() >= maxDepth) {
            problem =
                QCoreApplication::translate("SettingsFile", "elements nested deeper than %1 levels")
                    .arg(maxDepth);
            XML_StopParser(parser, XML_FALSE);
            open.push_back(Element::Other); // its end may still be reported
            return;
        }
        open.push_back(open.empty() ? root(attributes) : child(open.back(), name, attributes));
    }

    Element root(const XML_Char **attributes) // whatever its name
    {
        settings.meshFile = text(attributes, "mesh");
        return Element::Root;
    }

    Element child(Element parent, const char *name, const XML_Char **attributes)
    {
        switch (parent) {
        case Element::Root:
            return rootChild(name, attributes);
        case Element::Misc:
            if (std::strcmp(name, "background") == 0 && backgrounds < 2)
                (backgrounds++ == 0 ? settings.backgroundLowerColor
                                    : settings.backgroundUpperColor) = readColor(attributes);
            else if (firstOfName(name, "flatColor", flatColorSeen))
                settings.flatColor = readColor(attributes);
            return Element::Other;
        case Element::PointClouds:
            if (std::strcmp(name, "domPointCloud") != 0)
                return Element::Other;
            startPointCloud(attributes);
            return Element::PointCloud;
        case Element::PointCloud:
            return pointCloudChild(name, attributes);
        case Element::Points:
            if (std::strcmp(name, "point") == 0)
                settings.pointClouds.last().points << QVector3D(
                    number(attributes, "x"), number(attributes, "y"), number(attributes, "z"));
            return Element::Other;
        case Element::Other:
            break;
        }
        return Element::Other;
    }

    Element rootChild(const char *name, const XML_Char **attributes)
    {
        if (firstOfName(name, "misc", miscSeen)) {
            settings.lighting = isOn(attributes, "lighting");
            settings.vertexColors = isOn(attributes, "vertexColors");
            settings.paintAnnotations = isOn(attributes, "paintAnnotations");
            // A unit this program does not know counts as none stated.
            settings.lengthUnit = unitFromKey(text(attributes, "lengthUnit"));
            settings.lightsFollowCamera = optionalSwitch(attributes, "lightsFollowCamera");
            return Element::Misc;
        }
        if (firstOfName(name, "view", viewSeen)) {
            settings.camVerticalRotation = number(attributes, "camVerticalRotation");
            settings.camHorizontalRotation = number(attributes, "camHorizontalRotation");
            settings.camDistanceToOrigin = number(attributes, "camDistanceToOrigin");
            settings.orthographic = optionalSwitch(attributes, "orthographic");
        } else if (firstOfName(name, "domPointClouds", pointCloudsSeen)) {
            return Element::PointClouds;
        } else {
            static const char *const lightNames[] = {"light0", "light1", "light2", "light3"};
            for (std::size_t i = 0; i < settings.lights.size(); ++i) {
                if (firstOfName(name, lightNames[i], lightSeen[i]))
                    settings.lights[i] = readLight(attributes);
            }
        }
        return Element::Other;
    }

    void startPointCloud(const XML_Char **attributes)
    {
        PointCloud set;
        set.text = text(attributes, "text");
        set.typeId = integer(attributes, "typeId");
        set.color = QColor(0, 0, 0);
        settings.pointClouds << std::move(set);
        colorSeen = false;
        pointsSeen = false;
    }

    Element pointCloudChild(const char *name, const XML_Char **attributes)
    {
        if (firstOfName(name, "color", colorSeen)) {
            settings.pointClouds.last().color =
                QColor(colorComponent(attributes, "red"), colorComponent(attributes, "green"),
                       colorComponent(attributes, "blue"));
        } else if (firstOfName(name, "points", pointsSeen)) {
            return Element::Points;
        }
        return Element::Other;
    }

    XML_Parser parser = nullptr;
    Settings settings;
    std::vector<Element> open; // the elements open now, the root first
    QString problem;           // why the reader stopped the parser
    bool miscSeen = false;
    bool viewSeen = false;
    bool pointCloudsSeen = false;
    std::array<bool, 4> lightSeen{};
    int backgrounds = 0;
    bool flatColorSeen = false;
    bool colorSeen = false; // of the current point set
    bool pointsSeen = false;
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
    return SettingsReader().read(text, error);
}

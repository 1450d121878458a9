#include "files/settingscodec.h"

#include "files/settingsnumbers.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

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

// The first element of that name below `parent`, at any depth; a null element when there is none,
// whose attributes all read as empty text.
QDomElement first(const QDomElement &parent, const QString &name)
{
    return parent.elementsByTagName(name).item(0).toElement();
}

bool isOn(const QDomElement &element, const QString &name)
{
    return element.attribute(name) == QLatin1String("1");
}

// A switch that files of the older form lack: none where the element does not have it.
std::optional<bool> optionalSwitch(const QDomElement &element, const QString &name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return isOn(element, name);
}

float number(const QDomElement &element, const QString &name)
{
    return stringToFloat(element.attribute(name));
}

QVector3D readColor(const QDomElement &element)
{
    return QVector3D(number(element, QStringLiteral("red")),
                     number(element, QStringLiteral("green")),
                     number(element, QStringLiteral("blue")));
}

Light readLight(const QDomElement &element)
{
    Light light;
    light.isOn = isOn(element, QStringLiteral("isOn"));
    light.isVisible = isOn(element, QStringLiteral("isVisible"));
    // Truncated toward zero, within the grey levels a light has.
    light.intensity = int(qBound(0.0f, number(element, QStringLiteral("intensity")), 255.0f));
    light.vRotation = number(element, QStringLiteral("vRotation"));
    light.hRotation = number(element, QStringLiteral("hRotation"));
    light.distanceToOrigin = number(element, QStringLiteral("distanceToOrigin"));
    light.transformation = stringToMatrix(element.attribute(QStringLiteral("transformation")));
    light.position = stringToVector(element.attribute(QStringLiteral("position"))).toVector3D();
    return light;
}

int colorComponent(const QDomElement &element, const QString &name)
{
    return qBound(0, stringToInt(element.attribute(name)), 255);
}

PointCloud readPointCloud(const QDomElement &element)
{
    PointCloud set;
    set.text = element.attribute(QStringLiteral("text"));
    set.typeId = stringToInt(element.attribute(QStringLiteral("typeId")));
    const QDomElement color = first(element, QStringLiteral("color"));
    set.color = QColor(colorComponent(color, QStringLiteral("red")),
                       colorComponent(color, QStringLiteral("green")),
                       colorComponent(color, QStringLiteral("blue")));
    const QDomNodeList points =
        first(element, QStringLiteral("points")).elementsByTagName(QStringLiteral("point"));
    for (int i = 0; i < points.size(); ++i) {
        const QDomElement point = points.item(i).toElement();
        set.points << QVector3D(number(point, QStringLiteral("x")),
                                number(point, QStringLiteral("y")),
                                number(point, QStringLiteral("z")));
    }
    return set;
}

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
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
        return std::nullopt;
    }
    // The root's name is not checked: the first element is the root.
    const QDomElement root = document.documentElement();
    Settings settings;
    const QDomElement misc = first(root, QStringLiteral("misc"));
    settings.lighting = isOn(misc, QStringLiteral("lighting"));
    settings.vertexColors = isOn(misc, QStringLiteral("vertexColors"));
    settings.paintAnnotations = isOn(misc, QStringLiteral("paintAnnotations"));
    const QDomNodeList backgrounds = misc.elementsByTagName(QStringLiteral("background"));
    settings.backgroundLowerColor = readColor(backgrounds.item(0).toElement());
    settings.backgroundUpperColor = readColor(backgrounds.item(1).toElement());
    settings.flatColor = readColor(first(misc, QStringLiteral("flatColor")));
    // A unit this program does not know counts as none stated.
    settings.lengthUnit = unitFromKey(misc.attribute(QStringLiteral("lengthUnit")));
    settings.lightsFollowCamera = optionalSwitch(misc, QStringLiteral("lightsFollowCamera"));

    const QDomElement view = first(root, QStringLiteral("view"));
    settings.camVerticalRotation = number(view, QStringLiteral("camVerticalRotation"));
    settings.camHorizontalRotation = number(view, QStringLiteral("camHorizontalRotation"));
    settings.camDistanceToOrigin = number(view, QStringLiteral("camDistanceToOrigin"));
    settings.orthographic = optionalSwitch(view, QStringLiteral("orthographic"));

    for (std::size_t i = 0; i < settings.lights.size(); ++i)
        settings.lights[i] = readLight(first(root, QStringLiteral("light%1").arg(i)));

    const QDomNodeList sets = first(root, QStringLiteral("domPointClouds"))
                                  .elementsByTagName(QStringLiteral("domPointCloud"));
    for (int i = 0; i < sets.size(); ++i)
        settings.pointClouds << readPointCloud(sets.item(i).toElement());
    return settings;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/mtlreader.h"

#include "mesh/obj/objpaths.h"
#include "mesh/obj/objtext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Options of a texture statement and how many values each takes (at least, at most).
struct TextureOption
{
    const char *name;
    int fewest;
    int most;
};

constexpr TextureOption textureOptions[] = {
    {"-blendu", 1, 1}, {"-blendv", 1, 1},  {"-bm", 1, 1},   {"-boost", 1, 1}, {"-cc", 1, 1},
    {"-clamp", 1, 1},  {"-imfchan", 1, 1}, {"-mm", 2, 2},   {"-o", 1, 3},     {"-s", 1, 3},
    {"-t", 1, 3},      {"-texres", 1, 1},  {"-type", 1, 1},
};

const TextureOption *textureOption(const QByteArray &word)
{
    for (const TextureOption &option : textureOptions) {
        if (word == option.name)
            return &option;
    }
    return nullptr;
}

class MtlParser
{
public:
    MtlParser(const QString &libraryPath, const QString &libraryName,
              QHash<QString, MeshMaterial> &target, QStringList &messages)
        : directory(QFileInfo(libraryPath).path())
        , shownName(libraryName)
        , materials(target)
        , warnings(messages)
    {}

    void statement(const char *begin, const char *end, int lineNumber);

private:
    void warn(const QString &what, int lineNumber, int column)
    {
        warnings << QCoreApplication::translate("ObjReader", "%1 in '%2' line %3, column %4")
                        .arg(what, shownName)
                        .arg(lineNumber)
                        .arg(column);
    }
    void diffuseColour(ObjWords &words, int lineNumber);
    void diffuseTexture(ObjWords &words, int lineNumber);

    QString directory;
    QString shownName;
    QHash<QString, MeshMaterial> &materials;
    QStringList &warnings;
    MeshMaterial *current = nullptr;
};

void MtlParser::statement(const char *begin, const char *end, int lineNumber)
{
    ObjWords words(begin, end);
    if (!words.next())
        return;
    const int column = words.column();
    const QByteArray keyword = words.word();
    if (keyword == "newmtl") {
        words.next();
        const QString name = QString::fromUtf8(words.rest());
        MeshMaterial &material = materials[name];
        material = MeshMaterial();
        material.name = name;
        current = &material;
        return;
    }
    if (keyword != "Kd" && keyword != "map_Kd")
        return; // the other properties do not change how a scan is shown
    if (!current) {
        warn(QCoreApplication::translate("ObjReader", "'%1' before any 'newmtl'")
                 .arg(QString::fromUtf8(keyword)),
             lineNumber, column);
        return;
    }
    if (keyword == "Kd")
        diffuseColour(words, lineNumber);
    else
        diffuseTexture(words, lineNumber);
}

void MtlParser::diffuseColour(ObjWords &words, int lineNumber)
{
    float rgb[3];
    int count = 0;
    for (; count < 3 && words.next(); ++count) {
        if (!words.number(rgb[count])) {
            // "Kd spectral file" and "Kd xyz x y z" describe colours otherwise.
            warn(QCoreApplication::translate("ObjReader", "Colour '%1' not understood")
                     .arg(words.shownWord()),
                 lineNumber, words.column());
            return;
        }
    }
    if (count == 0) {
        warn(QCoreApplication::translate("ObjReader", "'Kd' without a colour"), lineNumber,
             words.column());
        return;
    }
    // "Kd r" stands for a grey.
    for (int channel = count; channel < 3; ++channel)
        rgb[channel] = rgb[0];
    // Exporters write a grey "Kd" beside a texture that viewers do not apply.
    if (!current->hasTexture())
        current->baseColor = QVector3D(rgb[0], rgb[1], rgb[2]);
}

void MtlParser::diffuseTexture(ObjWords &words, int lineNumber)
{
    QStringList ignored;
    while (words.next()) {
        ObjWords ahead = words;
        const QByteArray word = ahead.word();
        const TextureOption *option = textureOption(word);
        if (!option)
            break;
        words = ahead;
        QStringList values;
        bool identity = word == "-s" || word == "-o" || word == "-t";
        for (int i = 0; i < option->most && words.next(); ++i) {
            ObjWords value = words;
            float number = 0;
            if (i >= option->fewest && !value.number(number))
                break;
            value = words;
            if (value.number(number))
                identity = identity && number == (word == "-s" ? 1.0f : 0.0f);
            values << QString::fromUtf8(words.word());
        }
        if (!identity)
            ignored << QString::fromUtf8(word) + QLatin1Char(' ') + values.join(QLatin1Char(' '));
    }
    const QString name = QString::fromUtf8(words.rest());
    if (!ignored.isEmpty())
        warn(QCoreApplication::translate("ObjReader", "Texture options ignored (%1)")
                 .arg(ignored.join(QLatin1String(", "))),
             lineNumber, 1);
    const QString file = findReferencedFile(directory, name);
    if (file.isEmpty()) {
        warnings << QCoreApplication::translate("ObjReader",
                                                "Texture '%1' of material '%2' not found")
                        .arg(name, current->name);
        return;
    }
    current->textureFile = file;
    current->baseColor = QVector3D(1, 1, 1);
}

} // namespace

void readMtl(const QString &path, const QString &shownName, QHash<QString, MeshMaterial> &materials,
             QStringList &warnings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warnings << QCoreApplication::translate("ObjReader",
                                                "Material library '%1' cannot be read: %2")
                        .arg(shownName, file.errorString());
        return;
    }
    const QByteArray text = file.readAll();
    MtlParser parser(path, shownName, materials, warnings);
    const char *p = text.constData();
    const char *end = p + text.size();
    for (int lineNumber = 1; p < end; ++lineNumber) {
        const char *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = newline ? newline : end;
        parser.statement(p, lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd, lineNumber);
        p = newline ? newline + 1 : end;
    }
}

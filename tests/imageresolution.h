// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// The resolution an image file states for printing, read from its bytes as print and layout
// programs read it: the pHYs chunk of a PNG (pixels per metre), the JFIF header of a JPEG (dots
// per inch or per centimetre). In dots per inch; none where the file states none.
inline std::optional<double> statedDotsPerInch(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const auto byteAt = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    const auto bigEndian = [&byteAt](qsizetype i, int count) {
        quint32 value = 0;
        for (int k = 0; k < count; ++k)
            value = value << 8 | byteAt(i + k);
        return value;
    };
    if (bytes.startsWith("\x89PNG")) {
        const qsizetype chunk = bytes.indexOf("pHYs");
        if (chunk < 0 || chunk + 13 > bytes.size() || byteAt(chunk + 12) != 1)
            return std::nullopt;
        return bigEndian(chunk + 4, 4) * 0.0254;
    }
    if (bytes.startsWith("\xff\xd8")) {
        const qsizetype header = bytes.indexOf(QByteArray("JFIF\0", 5));
        if (header < 0 || header + 12 > bytes.size())
            return std::nullopt;
        const int units = byteAt(header + 7);
        const double density = bigEndian(header + 8, 2);
        return units == 1   ? std::optional(density)
               : units == 2 ? std::optional(density * 2.54)
                            : std::nullopt;
    }
    return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FileStream;

// The eight scalar types of PLY; each has two names ("uchar" and "uint8" are one type).
enum class PlyScalar : quint8
{
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Float32,
    Float64
};

int plyScalarSize(PlyScalar type);
inline bool isPlyInteger(PlyScalar type)
{
    return type != PlyScalar::Float32 && type != PlyScalar::Float64;
}

enum class PlyFormat
{
    Ascii,
    BinaryLittleEndian,
    BinaryBigEndian
};

struct PlyProperty
{
    QByteArray name;
    PlyScalar type = PlyScalar::Float32; // of the value, or of a list's entries
    bool isList = false;
    PlyScalar countType = PlyScalar::UInt8; // lists only
};

struct PlyElement
{
    QByteArray name;
    qint64 count = 0;
    QList<PlyProperty> properties;

    // Index of the named property, -1 when there is none.
    int propertyIndex(const char *propertyName) const;
    bool hasLists() const;
    // Bytes of one record when it has no lists.
    qint64 binaryRecordSize() const;
    // The fewest bytes one record can take in the given format (lists empty), at least 1.
    qint64 minimumRecordSize(PlyFormat format) const;
};

struct PlyHeader
{
    PlyFormat format = PlyFormat::Ascii;
    QList<PlyElement> elements;
    QList<QByteArray> comments; // the text of each "comment" line, without the keyword

    // The named element, or null.
    const PlyElement *element(const char *elementName) const;
};

// Reads the header from the start of the stream up to and including the one line end after
// "end_header", so that the stream stands at the first byte of the body. Returns an empty string
// on success, else what is wrong and in which header line.
QString readPlyHeader(FileStream &stream, PlyHeader &header);

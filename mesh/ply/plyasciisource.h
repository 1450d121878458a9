// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/filestream.h"
#include "mesh/ply/plyasciinumbers.h"
#include "mesh/ply/plyfault.h"
#include "mesh/ply/plyheader.h"
#include "mesh/ply/plyvalues.h"

// Reads values ahead of the stream, inside the part of the buffer where no token is cut off. It
// has the interface of the sources but neither refills nor records faults: it just fails, and
// the record is read again through the source.
class PlyAsciiLookahead
{
public:
    PlyAsciiLookahead(const char *begin, const char *end)
        : p(begin)
        , safeEnd(end)
    {}

    bool scalar(PlyScalar type, double &value)
    {
        if (!isPlyInteger(type))
            return tokenStart() && parsePlyReal(p, safeEnd, value);
        qint64 integerValue = 0;
        if (!integer(type, integerValue))
            return false;
        value = double(integerValue);
        return true;
    }
    bool index(PlyScalar type, qint64 &corner)
    {
        if (isPlyInteger(type))
            return integer(type, corner);
        double value = 0;
        if (!tokenStart() || !parsePlyReal(p, safeEnd, value))
            return false;
        corner = plyIndex(value);
        return true;
    }
    bool skipScalar(PlyScalar)
    {
        if (!tokenStart())
            return false;
        const char *q = p;
        while (q < safeEnd && !isPlySpace(*q))
            ++q;
        p = q;
        return true;
    }
    bool listCount(const PlyProperty &list, qint64 &count)
    {
        // Entries beyond the safe part fail anyway; the source judges the count.
        return integer(list.countType, count) && count >= 0 && count <= safeEnd - p;
    }
    bool skipList(PlyScalar type, qint64 count)
    {
        for (qint64 i = 0; i < count; ++i) {
            if (!skipScalar(type))
                return false;
        }
        return true;
    }

    const char *position() const { return p; }

private:
    // Loops run on copies of the members: the compiler must assume that bytes read through a
    // char pointer might be the members themselves, and would store them at every step.
    bool tokenStart()
    {
        const char *q = p;
        while (q < safeEnd && isPlySpace(*q))
            ++q;
        p = q;
        return q < safeEnd;
    }
    bool integer(PlyScalar type, qint64 &value)
    {
        return tokenStart() && parsePlyInteger(p, safeEnd, value) && plyIntegerFits(type, value);
    }

    const char *p;
    const char *safeEnd;
};

// Reads the values of an ASCII body: numbers separated by any white space. Integer types take
// integers in their range, float types any decimal number.
class PlyAsciiSource
{
public:
    explicit PlyAsciiSource(FileStream &input);

    // Reads one record through read(values), which must have no effect beyond the record. Most
    // records lie whole inside the buffer: they are read ahead of the stream with pointers the
    // compiler keeps in registers, and the stream moves once. A record that crosses the end of
    // the buffer, or has a fault, is read again through the source.
    template <typename Read> bool record(Read &&read)
    {
        PlyAsciiLookahead ahead(stream.data(), safeEnd);
        if (read(ahead)) {
            stream.consume(ahead.position() - stream.data());
            return true;
        }
        return read(*this);
    }

    bool scalar(PlyScalar type, double &value);
    bool index(PlyScalar type, qint64 &corner);
    bool skipScalar(PlyScalar type);
    bool listCount(const PlyProperty &list, qint64 &count);
    bool skipList(PlyScalar type, qint64 count);

    PlyFaultRecord fault;

private:
    bool integer(PlyScalar type, qint64 &value);
    // Moves the stream to the start of the next token; false at the end of the file.
    bool nextToken();
    // Brings in more of the file; false when there is no more.
    bool advance();
    void findSafeEnd();
    // Records the token at the stream as a bad number; returns false.
    bool badToken();

    FileStream &stream;
    // No token of the buffer crosses this point: it follows white space or is the file's end.
    const char *safeEnd = nullptr;
};

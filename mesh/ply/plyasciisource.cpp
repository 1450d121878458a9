// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyasciisource.h"

namespace {

// A run of this many bytes without white space is no number, whatever follows.
constexpr qsizetype longestToken = 4096;
// Shown of a bad token in messages.
constexpr qsizetype shownTokenLength = 40;

} // namespace

PlyAsciiSource::PlyAsciiSource(FileStream &input)
    : stream(input)
{
    findSafeEnd();
}

void PlyAsciiSource::findSafeEnd()
{
    const char *begin = stream.data();
    const char *end = begin + stream.available();
    if (!stream.bufferedToEnd()) {
        while (end > begin && !isPlySpace(end[-1]))
            --end;
    }
    safeEnd = end;
}

bool PlyAsciiSource::advance()
{
    if (stream.bufferedToEnd())
        return fault.fail(PlyFault::EndOfFile);
    // Where the size is unknown, this may only find the end of the file.
    stream.refill();
    findSafeEnd();
    if (safeEnd == stream.data() && stream.available() > longestToken)
        return badToken();
    return true;
}

bool PlyAsciiSource::nextToken()
{
    for (;;) {
        const char *p = stream.data();
        while (p < safeEnd && isPlySpace(*p))
            ++p;
        stream.consume(p - stream.data());
        if (p < safeEnd)
            return true;
        if (!advance())
            return false;
    }
}

bool PlyAsciiSource::badToken()
{
    const char *begin = stream.data();
    const char *end = begin;
    const char *limit = begin + std::min(stream.available(), shownTokenLength);
    while (end < limit && !isPlySpace(*end))
        ++end;
    return fault.fail(PlyFault::BadNumber, QByteArray(begin, end - begin));
}

bool PlyAsciiSource::integer(PlyScalar type, qint64 &value)
{
    if (!nextToken())
        return false;
    const char *p = stream.data();
    if (!parsePlyInteger(p, safeEnd, value) || !plyIntegerFits(type, value))
        return badToken();
    stream.consume(p - stream.data());
    return true;
}

bool PlyAsciiSource::scalar(PlyScalar type, double &value)
{
    if (isPlyInteger(type)) {
        qint64 integerValue = 0;
        if (!integer(type, integerValue))
            return false;
        value = double(integerValue);
        return true;
    }
    if (!nextToken())
        return false;
    const char *p = stream.data();
    if (!parsePlyReal(p, safeEnd, value))
        return badToken();
    stream.consume(p - stream.data());
    return true;
}

bool PlyAsciiSource::index(PlyScalar type, qint64 &corner)
{
    if (isPlyInteger(type))
        return integer(type, corner);
    double value = 0;
    if (!scalar(type, value))
        return false;
    corner = plyIndex(value);
    return true;
}

bool PlyAsciiSource::skipScalar(PlyScalar)
{
    if (!nextToken())
        return false;
    const char *p = stream.data();
    while (p < safeEnd && !isPlySpace(*p))
        ++p;
    stream.consume(p - stream.data());
    return true;
}

bool PlyAsciiSource::listCount(const PlyProperty &list, qint64 &count)
{
    // Every entry takes a digit and a separator, the last one perhaps only its digit.
    if (!integer(list.countType, count))
        return false;
    const bool fits = fault.checkListCount(count, 2, 1, stream);
    findSafeEnd(); // reading ahead may have moved the buffer
    return fits;
}

bool PlyAsciiSource::skipList(PlyScalar type, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        if (!skipScalar(type))
            return false;
    }
    return true;
}

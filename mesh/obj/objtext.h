// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <fast_float/fast_float.h>

#include <system_error>

// The words of one OBJ or MTL statement. Words are separated by spaces and tabs; a "#" starts a
// comment that runs to the end of the line. Numbers are read without the locale.
class ObjWords
{
public:
    ObjWords(const char *begin, const char *end)
        : lineBegin(begin)
        , p(begin)
        , lineEnd(end)
    {}

    // Moves to the next word; false at the end of the statement.
    bool next()
    {
        while (p < lineEnd && (*p == ' ' || *p == '\t'))
            ++p;
        return p < lineEnd && *p != '#';
    }
    // The word at the cursor, up to white space or a comment; the cursor moves past it.
    QByteArray word()
    {
        const char *start = p;
        skipWord();
        return QByteArray(start, p - start);
    }
    void skipWord()
    {
        while (p < lineEnd && *p != ' ' && *p != '\t')
            ++p;
    }
    // The rest of the statement without its leading and trailing white space, comments included
    // (names may hold "#").
    QByteArray rest() const { return QByteArray(p, lineEnd - p).trimmed(); }

    // A decimal number (or nan, inf); false, with the cursor left alone, where the word is none.
    bool number(float &value)
    {
        const char *first = p;
        if (first < lineEnd && *first == '+' && first + 1 < lineEnd && first[1] != '-')
            ++first; // fast_float takes no plus sign
        const auto [last, error] = fast_float::from_chars(first, lineEnd, value);
        if (error != std::errc() || !atWordEnd(last))
            return false;
        p = last;
        return true;
    }
    // A whole number with an optional sign that fits an int; false where the text is none.
    bool integer(qint64 &value)
    {
        const char *q = p;
        const bool negative = q < lineEnd && *q == '-';
        if (q < lineEnd && (*q == '-' || *q == '+'))
            ++q;
        const char *digits = q;
        qint64 magnitude = 0;
        for (; q < lineEnd && unsigned(*q - '0') < 10; ++q) {
            magnitude = magnitude * 10 + (*q - '0');
            if (magnitude > 0x7fffffff)
                return false;
        }
        if (q == digits)
            return false;
        value = negative ? -magnitude : magnitude;
        p = q;
        return true;
    }
    // Takes `c` at the cursor.
    bool take(char c)
    {
        if (p < lineEnd && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool atWordEnd() const { return atWordEnd(p); }

    // Where the cursor stands, counted from 1.
    int column() const { return int(p - lineBegin) + 1; }
    // The word at the cursor for messages, shortened.
    QString shownWord() const
    {
        const char *q = p;
        while (q < lineEnd && q - p < 40 && *q != ' ' && *q != '\t')
            ++q;
        return QString::fromUtf8(p, q - p);
    }

private:
    bool atWordEnd(const char *q) const
    {
        return q == lineEnd || *q == ' ' || *q == '\t' || *q == '#';
    }

    const char *lineBegin;
    const char *p;
    const char *lineEnd;
};

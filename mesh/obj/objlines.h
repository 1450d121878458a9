// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

class FileStream;
class ObjStatements;

// Takes the statements of a file, or of a part of it that starts and ends with a line (a stream
// ended there), line by line, joining lines that end with "\" to the next.
class ObjLines
{
public:
    ObjLines(FileStream &input, ObjStatements &target)
        : stream(input)
        , statements(target)
    {}

    // False on an error, which the target tells.
    bool read();
    int lineCount() const { return lineNumber; }

private:
    // A line that ends with "\" goes on in the next.
    bool continued(const char *begin, const char *end);
    bool take(const char *begin, const char *end);

    FileStream &stream;
    ObjStatements &statements;
    qsizetype searched = 0; // bytes at data() known to hold no line end
    int lineNumber = 0;
    int firstLine = 0;
    QByteArray pending; // a statement continued on the next line
};

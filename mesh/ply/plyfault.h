// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/ply/plyheader.h"

#include <QByteArray>
#include <QString>

class FileStream;

// What went wrong while reading a value of the body. Readers of values record it; readers of
// elements add where it happened.
enum class PlyFault
{
    None,
    EndOfFile,
    BadNumber,
    NegativeCount,
    OversizedCount
};

struct PlyFaultRecord
{
    PlyFault fault = PlyFault::None;
    QByteArray detail; // the bad token or list count

    // Records the fault; returns false so that readers can `return fail(...)`.
    bool fail(PlyFault what, const QByteArray &text = {});
    // A list count must be neither negative nor more than the rest of the file can hold, with
    // `entryBytes` for each entry at least, less `slack` (the separator the last entry of an ASCII
    // list may lack).
    bool checkListCount(qint64 count, qint64 entryBytes, qint64 slack, FileStream &stream);
};

// Where an element reader stands in the body.
struct PlyPosition
{
    qint64 record = 0; // counted from 0
    int property = 0;
};

// The fault as a message naming the element, record and property.
QString describePlyFault(const PlyFaultRecord &fault, const PlyElement &element,
                         const PlyPosition &position);

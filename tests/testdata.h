// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QString>
#include <QtTest>

// Real mesh files made by others lie beside the project, not in it; a fresh clone has none.
inline const char *sharedTestDataDir()
{
    return "../shared/testdata/";
}

inline QString sharedTestFile(const QString &relative)
{
    return QString::fromLatin1(sharedTestDataDir()) + relative;
}

#define SKIP_WITHOUT_SHARED_TESTDATA()                                                             \
    do {                                                                                           \
        if (!QFileInfo::exists(sharedTestFile(QStringLiteral("MANIFEST.tsv"))))                    \
            QSKIP("../shared/testdata is absent: tests on real files skipped");                    \
    } while (false)

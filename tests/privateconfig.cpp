// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: the user settings (QSettings) live in a folder of the program's
// own, made when it starts and removed when it ends, so that no test reads or changes the
// settings of the machine's user, and no run sees what an earlier one left. Programs the tests
// start inherit it.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct PrivateConfig
{
    QTemporaryDir folder;

    PrivateConfig()
    {
        if (!folder.isValid())
            qFatal("no temporary folder for the settings: %s", qPrintable(folder.errorString()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        // Without a stored choice the window speaks the system's language: the tests expect
        // English whatever the machine's locale.
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LANGUAGE");
    }
};

const PrivateConfig privateConfig;

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: settings files, read as the Open command reads them. What a text reads as
// must write and read back as the same settings; a difference aborts, so that the fuzzer keeps
// the input.
#include "files/settingscodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Settings> read =
        settingsFromXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read)
        return 0;
    const QByteArray written = settingsToXml(*read);
    const std::optional<Settings> again = settingsFromXml(written);
    if (!again || settingsToXml(*again) != written)
        std::abort();
    return 0;
}

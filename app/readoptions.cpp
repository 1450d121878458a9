// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readoptions.h"

#include <QSettings>

namespace {

constexpr QLatin1String joinStlCornersKey("options/joinStlCorners");

} // namespace

MeshReadOptions rememberedReadOptions()
{
    MeshReadOptions options;
    options.joinStlCorners = QSettings().value(joinStlCornersKey, false).toBool();
    return options;
}

void rememberReadOptions(const MeshReadOptions &options)
{
    QSettings().setValue(joinStlCornersKey, options.joinStlCorners);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/meshfile.h"

// How the user wants mesh files read, kept between runs in the user's settings (QSettings): the
// window, --info and --screenshot read alike.
MeshReadOptions rememberedReadOptions();
void rememberReadOptions(const MeshReadOptions &options);

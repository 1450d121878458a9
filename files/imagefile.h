// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Writes `image` as `fileName` in the format its suffix names (png, jpg, bmp, ...). Returns why it
// could not, or an empty text on success. A failed write leaves no new file behind and an existing
// file as it was.
QString writeImage(const QImage &image, const QString &fileName);

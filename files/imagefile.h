#pragma once

#include <QImage>
#include <QString>

// Writes `image` as `fileName` in the format its suffix names (png, jpg, bmp, ...). Returns why it
// could not, or an empty text on success; a failed write leaves no new file behind.
QString writeImage(const QImage &image, const QString &fileName);

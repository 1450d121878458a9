#pragma once

#include <QSize>
#include <QString>

// Renders the frame the window's view would show at `size` for the start-up mesh (see
// loadStartupMesh), with the settings file beside a named mesh applied and the whole artefact
// framed when `fit` is set, and saves it as `imageFile`, in the format its suffix names. Prints
// nothing on success and returns 0 (a settings file that cannot be read is a warning); otherwise
// says why on standard error and returns 1.
int saveScreenshot(const QString &imageFile, QSize size, const QString &meshFile, bool fit = false);

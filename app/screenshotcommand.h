#pragma once

#include <QSize>
#include <QString>

class Mesh;

// Reads the start-up mesh (see loadStartupMesh) into `mesh`, renders the frame the window's view
// would show of it at `size`, with the settings file beside a named mesh applied and the whole
// artefact framed when `fit` is set, and saves it as `imageFile`, in the format its suffix names.
// Prints nothing on success and returns 0 (a settings file that cannot be read is a warning);
// otherwise says why on standard error and returns 1.
int saveScreenshot(Mesh &mesh, const QString &imageFile, QSize size, const QString &meshFile,
                   bool fit = false);

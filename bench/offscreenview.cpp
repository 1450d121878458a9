// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/offscreenview.h"

#include "view/glwidget.h"

QString showOffScreen(GLWidget &view, const QSize &size)
{
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    view.grabFramebuffer();
    return view.glProblem();
}

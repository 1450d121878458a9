// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/standinframes.h"

StandInFrames::StandInFrames(QObject *parent)
    : QObject(parent)
{
    pause.setSingleShot(true);
    pause.setInterval(pauseMilliseconds);
    connect(&pause, &QTimer::timeout, this, &StandInFrames::end);
}

void StandInFrames::moved()
{
    moving = true;
    pause.start();
}

void StandInFrames::end()
{
    pause.stop();
    if (!moving)
        return;
    moving = false;
    emit settled();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// Whether the view's frames draw the stand-in: from a movement of the view (a drag, a wheel
// step, a slider) until a short pause after the last one or the end of the drag, when the full
// mesh is due again.
class StandInFrames : public QObject
{
    Q_OBJECT

public:
    // Long enough to span the gap between two steps of a drag or a slider.
    static constexpr int pauseMilliseconds = 200;

    explicit StandInFrames(QObject *parent = nullptr);

    bool active() const { return moving; }
    // A movement: frames draw the stand-in until the pause after the last one.
    void moved();
    // The movement is over (a button was released): settled() at once if it was under way.
    void end();

signals:
    // Frames draw the full mesh again; the last one drew the stand-in.
    void settled();

private:
    QTimer pause;
    bool moving = false;
};

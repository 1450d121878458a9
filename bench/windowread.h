// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;

// Runs the event loop until the read of the mesh the window was started with has ended (the
// window reads it once it runs, as the program does).
void waitForStartUpRead(MainWindow &window);

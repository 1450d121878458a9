// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMainWindow;

// What the main window keeps between runs in the user's settings (QSettings): where it was (size,
// position, maximised, its docks and tool bars) and the panel choices that belong to no scan.
// Recent files and the folder of Open are kept where they are used.

// Shows the window as it was when it was last closed, with the panel choices made then; the first
// time at its preferred size when the screen has room to spare, else maximised.
void showMainWindow(QMainWindow &window);

// Keeps the window's placement and panel choices for the next showMainWindow().
void rememberMainWindow(const QMainWindow &window);

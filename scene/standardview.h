// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/navigation.h"

#include <QString>

#include <array>
#include <optional>

// The six views along the artefact's axes, as drawings of finds show it.
enum class StandardView
{
    Front, // from +z, the side the artefact faces
    Back,
    Left, // from -x
    Right,
    Top, // from +y, the front at the bottom
    Bottom
};

constexpr std::array<StandardView, 6> allStandardViews{StandardView::Front, StandardView::Back,
                                                       StandardView::Left,  StandardView::Right,
                                                       StandardView::Top,   StandardView::Bottom};

// The camera's angles that look at the artefact from that side.
CameraAngles standardViewAngles(StandardView view);

// The view's name on the command line: "front", "back", "left", "right", "top", "bottom".
QString standardViewName(StandardView view);
std::optional<StandardView> standardViewFromName(const QString &name);

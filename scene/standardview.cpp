// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/standardview.h"

namespace {

struct Entry
{
    StandardView view;
    const char *name;
    CameraAngles angles; // a positive elevation puts the eye below the centre
};

constexpr Entry entries[] = {
    {StandardView::Front, "front", {0, 0}}, {StandardView::Back, "back", {180, 0}},
    {StandardView::Left, "left", {270, 0}}, {StandardView::Right, "right", {90, 0}},
    {StandardView::Top, "top", {0, -90}},   {StandardView::Bottom, "bottom", {0, 90}}};

const Entry &entry(StandardView view)
{
    for (const Entry &e : entries) {
        if (e.view == view)
            return e;
    }
    return entries[0];
}

} // namespace

CameraAngles standardViewAngles(StandardView view)
{
    return entry(view).angles;
}

QString standardViewName(StandardView view)
{
    return QString::fromLatin1(entry(view).name);
}

std::optional<StandardView> standardViewFromName(const QString &name)
{
    for (const Entry &e : entries) {
        if (name == QLatin1String(e.name))
            return e.view;
    }
    return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowmemory.h"

#include <QMainWindow>
#include <QMetaProperty>
#include <QScreen>
#include <QSettings>

namespace {

constexpr QLatin1String geometryKey("window/geometry");
constexpr QLatin1String stateKey("window/state");

// The panel's widgets whose choice is the user's habit rather than part of a scan's settings; each
// is kept by its user property (a button's check, a field's text, a slider's value). A new choice
// of that kind is one more name here.
const char *const panelChoices[] = {
    "radioButton",
    "radioButton_2",
    "radioButton_3",
    "radioButton_4",
    "radioButton_5",
    "radioButton_6",
    "lineEdit",                   // the rotation step
    "horizontalSlider_pointSize", // of a point cloud
};

QString panelKey(const char *name)
{
    return QStringLiteral("panel/") + QLatin1String(name);
}

void restorePanelChoices(QMainWindow &window, const QSettings &settings)
{
    for (const char *name : panelChoices) {
        QWidget *widget = window.findChild<QWidget *>(QLatin1String(name));
        const QVariant value = settings.value(panelKey(name));
        if (widget && value.isValid())
            widget->metaObject()->userProperty().write(widget, value);
    }
}

// A normal window of its preferred size when the screen has room to spare, else maximised.
void showAtPreferredSize(QMainWindow &window)
{
    window.resize(window.sizeHint());
    const QSize screen = window.screen()->geometry().size();
    const double ratio =
        double(window.width() * window.height()) / double(screen.width() * screen.height());
    if (ratio < 0.75) {
        window.show();
    } else {
        // Without a window manager nobody maximises: the window then still fits the screen.
        window.setGeometry(window.screen()->availableGeometry());
        window.showMaximized();
    }
}

} // namespace

void showMainWindow(QMainWindow &window)
{
    const QSettings settings;
    restorePanelChoices(window, settings);
    // Qt puts a window saved on a screen that is gone back onto one that is there.
    if (!window.restoreGeometry(settings.value(geometryKey).toByteArray())) {
        showAtPreferredSize(window);
        return;
    }
    window.restoreState(settings.value(stateKey).toByteArray());
    window.show();
}

void rememberMainWindow(const QMainWindow &window)
{
    QSettings settings;
    settings.setValue(geometryKey, window.saveGeometry());
    settings.setValue(stateKey, window.saveState());
    for (const char *name : panelChoices) {
        if (const QWidget *widget = window.findChild<QWidget *>(QLatin1String(name)))
            settings.setValue(panelKey(name), widget->metaObject()->userProperty().read(widget));
    }
}

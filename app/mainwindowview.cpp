// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu: the projection, the six standard views and the scale bar.
#include "app/fittoview.h"
#include "app/mainwindow.h"
#include "scene/standardview.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace {

struct StandardViewEntry
{
    StandardView view;
    const char *objectName;
    const char *text;
    const char *toolTip;
    QKeySequence shortcut;
};

} // namespace

QMenu *MainWindow::viewMenu()
{
    if (auto *menu = menuBar()->findChild<QMenu *>(QStringLiteral("menuView")))
        return menu;
    auto *menu = new QMenu(menuBar());
    menu->setObjectName(QStringLiteral("menuView"));
    retranslation.add([menu] { menu->setTitle(tr("View")); });
    menuBar()->insertMenu(ui->menuWerkzeuge->menuAction(), menu);
    return menu;
}

void MainWindow::setUpViewMenu()
{
    QMenu *menu = viewMenu();

    orthographicAction = menu->addAction(QString());
    orthographicAction->setObjectName(QStringLiteral("actionOrthographic"));
    orthographicAction->setCheckable(true);
    orthographicAction->setShortcut(Qt::Key_5);
    retranslation.add([this] {
        orthographicAction->setText(tr("Orthographic"));
        orthographicAction->setToolTip(tr("Project in parallel, without perspective, so that "
                                          "lengths across the view keep one scale; a scale bar "
                                          "shows it"));
    });
    connect(orthographicAction, &QAction::toggled, this, [this](bool on) {
        glWidget->orthographic = on;
        glWidget->updateGL();
    });

    menu->addSeparator();
    const StandardViewEntry views[] = {
        {StandardView::Front, "actionViewFront", QT_TR_NOOP("Front"),
         QT_TR_NOOP("Look at the artefact from its front side, framed"), Qt::Key_1},
        {StandardView::Back, "actionViewBack", QT_TR_NOOP("Back"),
         QT_TR_NOOP("Look at the artefact from its back side, framed"), Qt::CTRL | Qt::Key_1},
        {StandardView::Left, "actionViewLeft", QT_TR_NOOP("Left"),
         QT_TR_NOOP("Look at the artefact from its left side, framed"), Qt::Key_3},
        {StandardView::Right, "actionViewRight", QT_TR_NOOP("Right"),
         QT_TR_NOOP("Look at the artefact from its right side, framed"), Qt::CTRL | Qt::Key_3},
        {StandardView::Top, "actionViewTop", QT_TR_NOOP("Top"),
         QT_TR_NOOP("Look at the artefact from its top side, framed"), Qt::Key_7},
        {StandardView::Bottom, "actionViewBottom", QT_TR_NOOP("Bottom"),
         QT_TR_NOOP("Look at the artefact from its bottom side, framed"), Qt::CTRL | Qt::Key_7}};
    for (const StandardViewEntry &entry : views) {
        QAction *action = menu->addAction(QString());
        action->setObjectName(QLatin1String(entry.objectName));
        action->setShortcut(entry.shortcut);
        // Whole sentences, since a language may inflect the side's name.
        retranslation.add([action, entry] {
            action->setText(tr(entry.text));
            action->setToolTip(tr(entry.toolTip));
        });
        const StandardView view = entry.view;
        connect(action, &QAction::triggered, this, [this, view] { showStandardView(view); });
    }

    menu->addSeparator();
    QAction *scaleBar = menu->addAction(QString());
    scaleBar->setObjectName(QStringLiteral("actionScaleBar"));
    scaleBar->setCheckable(true);
    scaleBar->setChecked(glWidget->showScaleBar);
    retranslation.add([scaleBar] {
        scaleBar->setText(tr("Scale bar"));
        scaleBar->setToolTip(tr("Show a bar of a round length in a corner of orthographic views "
                                "and their images"));
    });
    connect(scaleBar, &QAction::toggled, this, [this](bool on) {
        glWidget->showScaleBar = on;
        glWidget->updateGL();
    });
    connect(glWidget, &GLWidget::glWidgetInitialised, this, &MainWindow::showProjection);
}

void MainWindow::showProjection()
{
    const QSignalBlocker blocker(orthographicAction);
    orthographicAction->setChecked(glWidget->orthographic);
}

void MainWindow::showStandardView(StandardView view)
{
    // The artefact keeps its own turns.
    const CameraAngles angles = standardViewAngles(view);
    glWidget->camHorizontalRotation = angles.azimuth;
    glWidget->camVerticalRotation = angles.elevation;
    fitToView(*glWidget, mesh);
    glWidget->updateGL();
}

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
    QKeySequence shortcut;
};

} // namespace

QMenu *MainWindow::viewMenu()
{
    if (auto *menu = menuBar()->findChild<QMenu *>(QStringLiteral("menuView")))
        return menu;
    auto *menu = new QMenu(tr("View"), menuBar());
    menu->setObjectName(QStringLiteral("menuView"));
    menuBar()->insertMenu(ui->menuWerkzeuge->menuAction(), menu);
    return menu;
}

void MainWindow::setUpViewMenu()
{
    QMenu *menu = viewMenu();

    orthographicAction = menu->addAction(tr("Orthographic"));
    orthographicAction->setObjectName(QStringLiteral("actionOrthographic"));
    orthographicAction->setCheckable(true);
    orthographicAction->setShortcut(Qt::Key_5);
    orthographicAction->setToolTip(tr("Project in parallel, without perspective, so that lengths "
                                      "across the view keep one scale; a scale bar shows it"));
    connect(orthographicAction, &QAction::toggled, this, [this](bool on) {
        glWidget->orthographic = on;
        glWidget->updateGL();
    });

    menu->addSeparator();
    const StandardViewEntry views[] = {
        {StandardView::Front, "actionViewFront", QT_TR_NOOP("Front"), Qt::Key_1},
        {StandardView::Back, "actionViewBack", QT_TR_NOOP("Back"), Qt::CTRL | Qt::Key_1},
        {StandardView::Left, "actionViewLeft", QT_TR_NOOP("Left"), Qt::Key_3},
        {StandardView::Right, "actionViewRight", QT_TR_NOOP("Right"), Qt::CTRL | Qt::Key_3},
        {StandardView::Top, "actionViewTop", QT_TR_NOOP("Top"), Qt::Key_7},
        {StandardView::Bottom, "actionViewBottom", QT_TR_NOOP("Bottom"), Qt::CTRL | Qt::Key_7}};
    for (const StandardViewEntry &entry : views) {
        QAction *action = menu->addAction(tr(entry.text));
        action->setObjectName(QLatin1String(entry.objectName));
        action->setShortcut(entry.shortcut);
        action->setToolTip(
            tr("Look at the artefact from its %1 side, framed").arg(tr(entry.text).toLower()));
        const StandardView view = entry.view;
        connect(action, &QAction::triggered, this, [this, view] { showStandardView(view); });
    }

    menu->addSeparator();
    QAction *scaleBar = menu->addAction(tr("Scale bar"));
    scaleBar->setObjectName(QStringLiteral("actionScaleBar"));
    scaleBar->setCheckable(true);
    scaleBar->setChecked(glWidget->showScaleBar);
    scaleBar->setToolTip(tr("Show a bar of a round length in a corner of orthographic views and "
                            "their images"));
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

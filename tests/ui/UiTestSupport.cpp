/*
 * Helpers for the main window's UI tests: they find its actions by object name or by data key,
 * send mouse events to the maze view, read colours from the view's picture or from the screen, and
 * load a searched open maze. Every position handed to the mouse helpers is taken inside the view's
 * frame, and send shifts it into widget coordinates.
 */
#include "UiTestSupport.h"

#include "../BreadthFirstOrder.h"
#include "../model/MazeTestSupport.h"
#include "toQColor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace UiTest {

QAction* menuItem(const frmMain& w, const QString& name)
{
    auto* item = w.findChild<QAction*>(name);
    // A miss only warns and gives null; no test failure is raised here.
    if (!item)
        qWarning("no menu item %s", qPrintable(name));
    return item;
}

QAction* toolbarButton(const frmMain& w, const QString& key)
{
    const auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    if (toolbar) {
        for (QAction* button : toolbar->actions()) {
            // Toolbar and search-menu entries are matched by their data key, not by object name.
            if (button->data().toString() == key)
                return button;
        }
    }
    qWarning("no toolbar button %s", qPrintable(key));
    return nullptr;
}

QToolButton* searchButton(const frmMain& w)
{
    return w.findChild<QToolButton*>(QStringLiteral("search"));
}

QAction* searchEntry(const frmMain& w, const QString& key)
{
    const QToolButton* button = searchButton(w);
    if (button && button->menu()) {
        for (QAction* entry : button->menu()->actions()) {
            if (entry->data().toString() == key)
                return entry;
        }
    }
    qWarning("no search entry %s", qPrintable(key));
    return nullptr;
}

namespace {

void send(PictureBox* surface, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers)
{
    // Shifts by the frame, e.g. a 1 pixel frame turns (10.5, 3) into (11.5, 4); fractions survive
    // because QPointF is kept throughout.
    const QPointF local = at + QPointF(surface->contentsRect().topLeft());
    QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(surface, &event);
}

} // namespace

void pressAt(PictureBox* surface, QPointF at, Qt::MouseButton button, Qt::MouseButtons alsoHeld,
             Qt::KeyboardModifiers modifiers)
{
    // A press event's button state must already include the pressed button.
    send(surface, QEvent::MouseButtonPress, at, button, alsoHeld | button, modifiers);
}

void moveAt(PictureBox* surface, QPointF at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    send(surface, QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
}

void releaseAt(PictureBox* surface, QPointF at, Qt::MouseButton button)
{
    // After the release no button is held and no modifier is reported.
    send(surface, QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
}

QColor pixelAt(const PictureBox* surface, int x, int y)
{
    return QColor(surface->image().pixel(x, y));
}

QColor cellColour(const frmMain& w, int row, int column)
{
    const PixelBox inside = frmMainTestAccess::mesh(w).cellInterior(row, column);
    // Integer midpoint of the cell's inside, e.g. left 11 and right 20 give x 15.
    return pixelAt(frmMainTestAccess::picMaze(w), (inside.left + inside.right) / 2,
                   (inside.top + inside.bottom) / 2);
}

QColor painted(std::uint32_t colour)
{
    return toQColor(colour);
}

QImage viewOnScreen(const frmMain& w)
{
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    const QImage window = w.screen()->grabWindow(w.winId()).toImage();
    const QPoint origin = surface->mapTo(&w, surface->contentsRect().topLeft());
    // Converted to the picture's own format so that QImage comparison with image() compares
    // pixels, not formats.
    return window.copy(QRect(origin, surface->drawingSize())).convertToFormat(surface->image().format());
}

void loadOpenMazeSearchedBreadthFirst(frmMain& w, int side)
{
    w.maze->setColumns(static_cast<std::uint8_t>(side));
    w.maze->setRows(static_cast<std::uint8_t>(side));
    w.maze->setEntryPoint(pointAt(0, 0));
    w.maze->setExitPoint(pointAt(side - 1, side - 1));
    // Init comes after size and end points are set and before the visited cells are added, since
    // Init empties the visited list.
    w.maze->Init();
    forEachCellBreadthFirst(side, [&w](int column, int row) {
        objMazeTestAccess::addVisited(*w.maze, static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
    });
    w.AnimationDelay = 0;
    w.Draw_Maze();
}

} // namespace UiTest

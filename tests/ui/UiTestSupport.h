#pragma once

#include "DialogTestSupport.h"
#include "MeshGeometry.h"
#include "PictureBox.h"
#include "frmMain.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QToolButton;

// Friend of frmMain: the window's private state, for checks that the screen
// alone cannot make.
class frmMainTestAccess {
public:
    static std::int16_t drawMode(const frmMain& w) { return w.drawMode; }
    static std::int16_t savedDrawMode(const frmMain& w) { return w.savedDrawMode; }
    static const MeshGeometry& mesh(const frmMain& w) { return w.mesh; }
    static std::shared_ptr<Point> clickPoint(const frmMain& w) { return w.clickPoint; }
    static PictureBox* picMaze(const frmMain& w) { return w.picMaze; }
    static frmNew& newMazeDialog(frmMain& w) { return w.newMazeDialog; }
    static bool bAnimating(const frmMain& w) { return w.bAnimating; }
    static bool bStopped(const frmMain& w) { return w.bStopped; }
    static int visitedIndex(const frmMain& w) { return w.visitedIndex; }
    static std::int32_t& solveBoundMs(frmMain& w) { return w.solveBoundMs; }
    static std::int64_t solverPid(const frmMain& w) { return w.solver.pid(); }
    static void showAlgorithmDialog(frmMain& w) { w.showAlgorithmDialog(); }
};

namespace UiTest {

// A menu item or separator of the main window, by its object name
// ("mnuFileNew", "mnuDrawElements_3", ...); fails the test when missing.
QAction* menuItem(const frmMain& w, const QString& name);
// A toolbar position by its key ("new", "block", "search", ...).
QAction* toolbarButton(const frmMain& w, const QString& key);
QToolButton* searchButton(const frmMain& w);
// The entry of the search button's menu with that key ("depth", "breadth").
QAction* searchEntry(const frmMain& w, const QString& key);

// Mouse events on a drawing surface at a position of its drawing area
// (inside the frame), with fractions of a pixel kept.
void pressAt(PictureBox* surface, QPointF at, Qt::MouseButton button = Qt::LeftButton,
             Qt::MouseButtons alsoHeld = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void moveAt(PictureBox* surface, QPointF at, Qt::MouseButtons held = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void releaseAt(PictureBox* surface, QPointF at, Qt::MouseButton button = Qt::LeftButton);

// The colour painted at a pixel of the drawing area, and in the middle of a cell.
QColor pixelAt(const PictureBox* surface, int x, int y);
QColor cellColour(const frmMain& w, int row, int column);
// The model's colour value as the surface holds it.
QColor painted(std::uint32_t colour);

// What the screen shows of the maze view: the window as last repainted, cut
// to the view's drawing area, in the format of the view's own picture.
QImage viewOnScreen(const frmMain& w);

// An open maze of side by side cells, drawn, with the entry in the top left
// corner and the exit in the bottom right one, and a visited list of every
// cell in rising distance from the entry, as a breadth-first search meets
// them; the animation delay is 0.
void loadOpenMazeSearchedBreadthFirst(frmMain& w, int side);

// Records the rectangles that a widget is asked to repaint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

} // namespace UiTest

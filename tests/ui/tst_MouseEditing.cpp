/*
 * Drives the main window's maze editing with synthetic mouse events on its picture surface, and
 * checks both the model and the painted pixels. Before each test function and data row, init
 * builds a fresh frmMain with a 7-row, 9-column maze and its mesh drawn, and cleanup deletes it.
 * With no menu choice the editor draws walls. choose triggers draw-menu entries 1, 2 and 3, which
 * the tests use to place the entry point, place the exit point and erase. The checks cover which
 * positions and buttons reach a cell, dragging, the end-point rules, erasing and disabled editing.
 */
#include "UiTestSupport.h"
#include "../model/MazeTestSupport.h"

#include <QAction>
#include <QtTest>

using namespace UiTest;

namespace {

// This is the colour given to open cells in init.
constexpr std::uint32_t grey = 0x808080;

// 7 rows and 9 columns on the 693 by 533 area: meshLeft 13, meshTop 11,
// meshRight 683, meshBottom 523, cells 74 by 73. The grid ends at x 679 and
// y 522, inside the click limits.
QPointF centreOf(int row, int column)
{
    // For example, centreOf(1, 1) is (13 + 74 + 37, 11 + 73 + 36) = (124, 120), where 36 is half
    // of 73 rounded down.
    return QPointF(13 + 74 * column + 37, 11 + 73 * row + 36);
}

// Counts the cells equal to cellWall over the whole maze. getPoint takes the column first, then
// the row, each as a byte.
int wallCount(objMaze& m)
{
    int walls = 0;
    for (int y = 0; y < m.Rows(); ++y)
        for (int x = 0; x < m.Columns(); ++x)
            walls += m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall;
    return walls;
}

// Selects whether a positionsAndButtons data row sends a press or a move.
enum class Event { Press, Move };

} // namespace

Q_DECLARE_METATYPE(Event)

class tst_MouseEditing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void positionsAndButtons_data();
    void positionsAndButtons();
    void narrowColumnsRightOfTheGrid();
    void everyEventReplacesClickPoint();
    void beforeAnyGridEveryPressIsIgnored();
    void draggingDrawsWallsAndSkipsEndPoints();
    void aMoveWithoutTheLeftButtonDoesNothing();
    void endPointRules_data();
    void endPointRules();
    void placingAnEndPointAgainSetsItsFlagAgain();
    void draggingMovesTheEntryAlongOpenCells();
    void erasingOpensWallsAndUnsetsEndPoints();
    void disabledEditingIgnoresClicks();

private:
    // Created in init and deleted in cleanup, so each test function and data row starts from a new
    // window.
    frmMain* w = nullptr;
    // The window's picture surface, to which every mouse event is sent.
    PictureBox* surface = nullptr;
    // Triggers the draw-menu action named mnuDrawElements_ followed by the index, as the user's
    // menu choice would.
    void choose(int drawMenuIndex) { menuItem(*w, QStringLiteral("mnuDrawElements_%1").arg(drawMenuIndex))->trigger(); }
};

void tst_MouseEditing::init()
{
    w = new frmMain;
    w->BlankClr = grey;
    // The maze is sized before Draw_Mesh(7, 9), which takes rows then columns and lays out the
    // cells that clicks are mapped through.
    w->maze->setColumns(9);
    w->maze->setRows(7);
    w->Draw_Mesh(7, 9);
    surface = frmMainTestAccess::picMaze(*w);
    w->show();
    // The test waits until the window is exposed before any event is sent.
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_MouseEditing::cleanup()
{
    delete w;
    w = nullptr;
}

void tst_MouseEditing::positionsAndButtons_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("row");    // -1: ignored
    QTest::addColumn<int>("column");

    const auto left = Qt::LeftButton;
    const Qt::MouseButtons none = Qt::NoButton;
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    QTest::newRow("on the left limit") << Event::Press << QPointF(13, 100) << left << none << plain << -1 << -1;
    QTest::newRow("just inside the top left") << Event::Press << QPointF(13.5, 11.5) << left << none << plain << 0 << 0;
    QTest::newRow("on the top limit") << Event::Press << QPointF(100, 11) << left << none << plain << -1 << -1;
    QTest::newRow("on the lines of row 1 and column 1") << Event::Press << QPointF(87, 84) << left << none << plain << 1 << 1;
    // (678.5, 521.5) lies just inside the grid's end at x 679 and y 522. It falls in row (521.5 -
    // 11) / 73, cut to 6, and column (678.5 - 13) / 74, cut to 8.
    QTest::newRow("last cell") << Event::Press << QPointF(678.5, 521.5) << left << none << plain << 6 << 8;
    // Unlike MeshGeometry::cellAt, the window also ignores hits right of or below the grid, which
    // would name a column or row the maze lacks.
    QTest::newRow("right of the grid") << Event::Press << QPointF(681, 100) << left << none << plain << -1 << -1;
    QTest::newRow("just left of the right limit") << Event::Press << QPointF(682.9, 100) << left << none << plain << -1 << -1;
    QTest::newRow("on the right limit") << Event::Press << QPointF(683, 100) << left << none << plain << -1 << -1;
    QTest::newRow("below the grid") << Event::Press << QPointF(100, 522.5) << left << none << plain << -1 << -1;
    QTest::newRow("on the bottom limit") << Event::Press << QPointF(100, 523) << left << none << plain << -1 << -1;
    // Only the left button draws, so right and middle presses change nothing.
    QTest::newRow("right button") << Event::Press << centreOf(2, 2) << Qt::RightButton << none << plain << -1 << -1;
    QTest::newRow("middle button") << Event::Press << centreOf(2, 2) << Qt::MiddleButton << none << plain << -1 << -1;
    // The press reports the button pressed, whatever else is held.
    QTest::newRow("left pressed, right held") << Event::Press << centreOf(2, 2) << left << Qt::MouseButtons(Qt::RightButton) << plain << 2 << 2;
    QTest::newRow("shift held") << Event::Press << centreOf(2, 3) << left << none << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 3;
    QTest::newRow("ctrl and alt held") << Event::Press << centreOf(2, 4) << left << none << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << 2 << 4;
    // A move draws only while the left button alone is held. With the right button also held, the
    // move is ignored.
    QTest::newRow("move, left held") << Event::Move << centreOf(4, 5) << Qt::NoButton << Qt::MouseButtons(Qt::LeftButton) << plain << 4 << 5;
    QTest::newRow("move, left and right held") << Event::Move << centreOf(4, 5) << Qt::NoButton << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << plain << -1 << -1;
    QTest::newRow("move, right held") << Event::Move << centreOf(4, 5) << Qt::NoButton << Qt::MouseButtons(Qt::RightButton) << plain << -1 << -1;
    QTest::newRow("move, no button") << Event::Move << centreOf(4, 5) << Qt::NoButton << none << plain << -1 << -1;
}

// In wall mode, a position either makes exactly the expected cell a wall,
// painted, or changes nothing at all.
void tst_MouseEditing::positionsAndButtons()
{
    QFETCH(Event, event);
    QFETCH(QPointF, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, row);
    QFETCH(int, column);

    // The image is copied so that later painting on the surface cannot change the snapshot.
    const QImage before = surface->image().copy();
    if (event == Event::Press)
        pressAt(surface, at, button, held, modifiers);
    else
        moveAt(surface, at, held, modifiers);

    // A negative row means the event must be ignored: no wall in the model and not one pixel
    // changed.
    if (row < 0) {
        QCOMPARE(wallCount(*w->maze), 0);
        QCOMPARE(surface->image(), before);
        return;
    }
    // Otherwise there must be exactly one wall, at the expected cell, painted in the wall colour.
    QCOMPARE(wallCount(*w->maze), 1);
    QCOMPARE(w->maze->getPoint(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)), cellWall);
    QCOMPARE(cellColour(*w, row, column), painted(w->WallClr));
}

// The mesh is laid out again for 20 rows and 250 columns, whose cells are 2 pixels wide starting
// at x 96.
void tst_MouseEditing::narrowColumnsRightOfTheGrid()
{
    w->maze->setColumns(250);
    w->maze->setRows(20);
    w->Draw_Mesh(20, 250);
    const MeshGeometry& mesh = frmMainTestAccess::mesh(*w);
    QCOMPARE(mesh.cellWidth, std::int16_t(2));
    QCOMPARE(mesh.meshLeft, 96.0);
    QCOMPARE(mesh.meshRight, 683.0);

    // Column 277 lies right of the grid, which ends at x 596.
    pressAt(surface, QPointF(650, 100));
    // MeshGeometry puts x 650 in column 277, past the maze's 250 columns, and the window adds no
    // wall there.
    QCOMPARE(wallCount(*w->maze), 0);
    // x 595.5 is in column 249, the maze's last, on row 3.
    pressAt(surface, QPointF(595.5, 100));
    QCOMPARE(wallCount(*w->maze), 1);
    QCOMPARE(w->maze->getPoint(249, 3), cellWall);
}

// clickPoint starts empty. Every press, even one outside the grid or with the right button,
// installs a new point object.
void tst_MouseEditing::everyEventReplacesClickPoint()
{
    QVERIFY(!frmMainTestAccess::clickPoint(*w));
    // (1, 1) is outside the mesh, yet the click point is still set.
    pressAt(surface, QPointF(1, 1));
    const auto first = frmMainTestAccess::clickPoint(*w);
    QVERIFY(first);
    pressAt(surface, centreOf(0, 0), Qt::RightButton);
    const auto second = frmMainTestAccess::clickPoint(*w);
    QVERIFY(second);
    QVERIFY(second != first);
}

// This window never had Draw_Mesh called, so presses and moves anywhere over the 693 by 533
// surface must leave both the maze and the image alone.
void tst_MouseEditing::beforeAnyGridEveryPressIsIgnored()
{
    frmMain fresh;
    PictureBox* freshSurface = frmMainTestAccess::picMaze(fresh);
    const QImage before = freshSurface->image().copy();
    for (const QPointF at : {QPointF(0.5, 0.5), QPointF(100, 100), QPointF(346, 266), QPointF(692, 532)}) {
        pressAt(freshSurface, at);
        moveAt(freshSurface, at);
    }
    QCOMPARE(wallCount(*fresh.maze), 0);
    QCOMPARE(freshSurface->image(), before);
}

void tst_MouseEditing::draggingDrawsWallsAndSkipsEndPoints()
{
    // pointAt takes the column, then the row, so the exit sits in column 4 of the dragged row 3.
    w->maze->setExitPoint(pointAt(4, 3));
    w->Draw_Maze();
    pressAt(surface, centreOf(3, 1));
    // Each cell gets two moves, 10 pixels either side of its centre, both staying inside the
    // 74-pixel cell.
    for (int column = 1; column <= 7; ++column) {
        moveAt(surface, centreOf(3, column) + QPointF(-10, 0));
        moveAt(surface, centreOf(3, column) + QPointF(10, 0));
    }
    releaseAt(surface, centreOf(3, 7));

    for (int column = 1; column <= 7; ++column) {
        const auto x = static_cast<std::uint8_t>(column);
        // The exit cell keeps its open state and its colour, and the exit itself stays, so six of
        // the seven cells become walls.
        if (column == 4) {
            QCOMPARE(w->maze->getPoint(x, 3), cellBlank);
            QCOMPARE(cellColour(*w, 3, column), painted(w->ExitClr));
        } else {
            QCOMPARE(w->maze->getPoint(x, 3), cellWall);
            QCOMPARE(cellColour(*w, 3, column), painted(w->WallClr));
        }
    }
    QCOMPARE(wallCount(*w->maze), 6);
    QVERIFY(w->maze->exitPoint());
    QCOMPARE(int(w->maze->exitPoint()->X()), 4);
}

void tst_MouseEditing::aMoveWithoutTheLeftButtonDoesNothing()
{
    // After the release, moves with no button or with only the right button add nothing to the one
    // wall this press drew.
    pressAt(surface, centreOf(0, 0));
    releaseAt(surface, centreOf(0, 0));
    moveAt(surface, centreOf(0, 1), Qt::NoButton);
    moveAt(surface, centreOf(0, 2), Qt::RightButton);
    QCOMPARE(wallCount(*w->maze), 1);
}

// Placing one end point: refused on a wall and on the other end point; the
// old one looks open again; the flag is set.
void tst_MouseEditing::endPointRules_data()
{
    QTest::addColumn<bool>("entry");
    QTest::newRow("entry") << true;
    QTest::newRow("exit") << false;
}

void tst_MouseEditing::endPointRules()
{
    QFETCH(bool, entry);
    objMaze& m = *w->maze;
    // mine and myFlag read the end point under test and its changed flag, so one body checks both
    // the entry and the exit.
    auto mine = [&] { return entry ? m.entryPoint() : m.exitPoint(); };
    auto myFlag = [&] { return entry ? m.entryPointChanged() : m.exitPointChanged(); };
    const std::uint32_t myColour = entry ? w->EntryClr : w->ExitClr;
    const std::uint32_t otherColour = entry ? w->ExitClr : w->EntryClr;
    // The other end point goes at column 5, row 5 and a wall at column 2, row 2. Draw_Maze paints
    // both before the menu choice.
    if (entry)
        m.setExitPoint(pointAt(5, 5));
    else
        m.setEntryPoint(pointAt(5, 5));
    m.setPointWall(2, 2);
    w->Draw_Maze();
    // Menu entry 1 places the entry point and entry 2 places the exit point.
    choose(entry ? 1 : 2);

    // Refused on a wall and on the other end point.
    const QImage before = surface->image().copy();
    // Pressing on the wall and on the other end point sets neither the point, nor its flag, nor
    // any pixel.
    pressAt(surface, centreOf(2, 2));
    pressAt(surface, centreOf(5, 5));
    QVERIFY(!mine());
    QVERIFY(!myFlag());
    QCOMPARE(surface->image(), before);

    // centreOf takes the row then the column, so the point lands at X 3, Y 1.
    pressAt(surface, centreOf(1, 3));
    QVERIFY(mine());
    QCOMPARE(int(mine()->X()), 3);
    QCOMPARE(int(mine()->Y()), 1);
    // The model keeps its own cell, not the point handed to it.
    QVERIFY(mine() != frmMainTestAccess::clickPoint(*w));
    QVERIFY(myFlag());
    QCOMPARE(cellColour(*w, 1, 3), painted(myColour));

    // Moving the point repaints the old cell open in BlankClr and leaves the other end point and
    // the wall as they were.
    pressAt(surface, centreOf(6, 0));
    QCOMPARE(int(mine()->X()), 0);
    QCOMPARE(int(mine()->Y()), 6);
    QCOMPARE(cellColour(*w, 6, 0), painted(myColour));
    QCOMPARE(cellColour(*w, 1, 3), painted(w->BlankClr));
    QCOMPARE(cellColour(*w, 5, 5), painted(otherColour));
    QCOMPARE(cellColour(*w, 2, 2), painted(w->WallClr));
}

void tst_MouseEditing::placingAnEndPointAgainSetsItsFlagAgain()
{
    choose(1);
    pressAt(surface, centreOf(2, 2));
    // The flag is cleared by hand. Pressing the same cell again must set it again, even though the
    // point does not move.
    w->maze->setEntryPointChanged(false);
    pressAt(surface, centreOf(2, 2));
    QVERIFY(w->maze->entryPointChanged());
    QCOMPARE(cellColour(*w, 2, 2), painted(w->EntryClr));
}

void tst_MouseEditing::draggingMovesTheEntryAlongOpenCells()
{
    // Row 0 holds a wall in column 3 and the exit in column 5, and the drag starts the entry in
    // column 0.
    w->maze->setPointWall(3, 0);
    w->maze->setExitPoint(pointAt(5, 0));
    w->Draw_Maze();
    choose(1);
    pressAt(surface, centreOf(0, 0));
    for (int column = 1; column <= 8; ++column) {
        moveAt(surface, centreOf(0, column));
        // The entry follows the drag but never onto the wall or the exit. Over column 3 it stays
        // in 2, over column 5 it stays in 4, and it moves on when columns 4 and 6 are reached.
        const int expected = column == 3 ? 2 : column == 5 ? 4 : column;
        QCOMPARE(int(w->maze->entryPoint()->X()), expected);
    }
    // Only the last cell shows the entry; the cells it passed look open.
    QCOMPARE(cellColour(*w, 0, 8), painted(w->EntryClr));
    QCOMPARE(cellColour(*w, 0, 7), painted(w->BlankClr));
    QCOMPARE(cellColour(*w, 0, 3), painted(w->WallClr));
    QCOMPARE(cellColour(*w, 0, 5), painted(w->ExitClr));
}

void tst_MouseEditing::erasingOpensWallsAndUnsetsEndPoints()
{
    objMaze& m = *w->maze;
    // The setup places a wall at column 1, row 1, then puts the entry at (4, 4) and the exit at
    // (6, 6) through the menu, and repaints before erasing.
    m.setPointWall(1, 1);
    choose(1);
    pressAt(surface, centreOf(4, 4));
    choose(2);
    pressAt(surface, centreOf(6, 6));
    QVERIFY(m.entryPointChanged());
    QVERIFY(m.exitPointChanged());
    w->Draw_Maze();

    // Menu entry 3 erases: a wall becomes open, and an end point is removed with its changed flag
    // set, while other end points keep their place.
    choose(3);
    pressAt(surface, centreOf(1, 1));
    QCOMPARE(m.getPoint(1, 1), cellBlank);
    QCOMPARE(cellColour(*w, 1, 1), painted(w->BlankClr));

    pressAt(surface, centreOf(4, 4));
    QVERIFY(!m.entryPoint());
    QVERIFY(m.entryPointChanged());
    QCOMPARE(cellColour(*w, 4, 4), painted(w->BlankClr));
    QVERIFY(m.exitPoint());

    // A move erases as a press does, removing the exit without touching anything else.
    moveAt(surface, centreOf(6, 6));
    QVERIFY(!m.exitPoint());
    QVERIFY(m.exitPointChanged());
    QCOMPARE(cellColour(*w, 6, 6), painted(w->BlankClr));

    // An open cell is painted open again.
    pressAt(surface, centreOf(0, 8));
    QCOMPARE(cellColour(*w, 0, 8), painted(w->BlankClr));
}

void tst_MouseEditing::disabledEditingIgnoresClicks()
{
    // Erase mode is chosen first, so the last part shows that it comes back once drawing is
    // enabled again.
    choose(3);
    w->EnableDraw(false);
    QCOMPARE(frmMainTestAccess::drawMode(*w), modeNone);
    // The snapshot is taken before the wall is set in the model alone. Nothing repaints the
    // surface, so the image stays as it was unless a click paints.
    const QImage before = surface->image().copy();
    w->maze->setPointWall(0, 0);
    pressAt(surface, centreOf(0, 0));
    moveAt(surface, centreOf(0, 1));
    QCOMPARE(w->maze->getPoint(0, 0), cellWall);
    QCOMPARE(surface->image(), before);

    w->EnableDraw(true);
    // The press now erases the wall, so EnableDraw(true) restores the erase mode chosen before.
    pressAt(surface, centreOf(0, 0));
    QCOMPARE(w->maze->getPoint(0, 0), cellBlank);
}

// The widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_MouseEditing)
#include "tst_MouseEditing.moc"

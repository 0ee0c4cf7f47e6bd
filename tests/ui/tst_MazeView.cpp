#include "UiTestSupport.h"
#include "../model/MazeTestSupport.h"

#include "toQColor.h"

#include <QtTest>

using namespace UiTest;

namespace {

// A colour no start-up variable has, to tell a cell painted in BlankClr from
// the white fill of the empty grid.
constexpr std::uint32_t grey = 0x808080;

// 7 rows and 9 columns on the 693 by 533 area: cells 74 by 73 pixels, the
// grid from (13, 11) to (679, 522).
void useSevenByNine(frmMain& w)
{
    w.maze->setColumns(9);
    w.maze->setRows(7);
}

// Runs the command ("animate" or "clear") on a shown open maze of side by
// side cells, searched breadth first, and gives the most rectangles that the
// view repainted one by one between two repaints of its whole area; -1 when
// the window could not be shown.
int mostSeparateRepaints(const QString& command, int side)
{
    frmMain w;
    loadOpenMazeSearchedBreadthFirst(w, side);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return -1;
    QApplication::processEvents();
    PictureBox* surface = frmMainTestAccess::picMaze(w);
    PaintLog log(surface);
    if (command == QLatin1String("animate"))
        menuItem(w, QStringLiteral("mnuRunAnimateElements_0"))->trigger();
    else
        w.Clear_Maze();
    QApplication::processEvents();

    const QRegion wholeArea(surface->contentsRect());
    int most = 0;
    int separate = 0;
    for (const QRegion& repainted : log.regions) {
        separate = (wholeArea - repainted).isEmpty() ? 0 : separate + repainted.rectCount();
        most = std::max(most, separate);
    }
    return most;
}

} // namespace

class tst_MazeView : public QObject {
    Q_OBJECT
private slots:
    void theSurfaceDrawsOn693By533();
    void nothingIsDrawnBeforeTheFirstGrid();
    void drawMeshDrawsAFramedWhiteGrid();
    void fillSquarePaintsInsideTheFrame();
    void colourValuesKeepRedInTheLowByte_data();
    void colourValuesKeepRedInTheLowByte();
    void drawMazePaintsWallsEntryAndExit();
    void drawMazeUsesTheColoursOfTheMoment();
    void drawMazeWithTheExitUnsetPaintsTheEntryOnly();
    void drawMazeWithEntryAndExitOnOneCellShowsTheExit();
    void drawPathSkipsTheEndPoints();
    void drawPathNeedsBothEndPoints_data();
    void drawPathNeedsBothEndPoints();
    void clearMazeOpensEveryCellAndKeepsTheFrames();
    void onlyTheChangedRectangleIsRepainted();
    void separateRepaintsDoNotGrowWithTheCellsPainted_data();
    void separateRepaintsDoNotGrowWithTheCellsPainted();
};

void tst_MazeView::theSurfaceDrawsOn693By533()
{
    frmMain w;
    PictureBox* surface = frmMainTestAccess::picMaze(w);
    QCOMPARE(surface->geometry(), QRect(8, 24, 697, 537));
    QCOMPARE(surface->drawingSize(), QSize(693, 533));
    QCOMPARE(surface->image().size(), QSize(693, 533));
    QCOMPARE(surface->frameShadow(), QFrame::Sunken);
}

void tst_MazeView::nothingIsDrawnBeforeTheFirstGrid()
{
    frmMain w;
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    const QColor background = surface->backColor();
    for (const QPoint at : {QPoint(0, 0), QPoint(346, 266), QPoint(692, 532)})
        QCOMPARE(pixelAt(surface, at.x(), at.y()), background);
}

void tst_MazeView::drawMeshDrawsAFramedWhiteGrid()
{
    frmMain w;
    useSevenByNine(w);
    w.Draw_Mesh(7, 9);
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    const QColor line = surface->foreColor();
    const QColor white(255, 255, 255);
    const QColor margin = surface->backColor();

    const struct {
        int x, y;
        QColor expected;
        const char* what;
    } pixels[] = {
        {13, 11, line, "top left corner"},
        {13 + 74, 50, line, "line between columns 0 and 1"},
        {50, 11 + 73, line, "line between rows 0 and 1"},
        {679, 522, line, "bottom right corner"},
        {13 + 74 * 8, 300, line, "line left of the last column"},
        {50, 50, white, "inside row 0, column 0"},
        {14, 12, white, "first pixel inside the top left cell"},
        {678, 521, white, "last pixel inside the bottom right cell"},
        {5, 5, margin, "top left margin"},
        {680, 300, margin, "right of the grid"},
        {300, 523, margin, "below the grid"},
        {12, 300, margin, "left of the grid"},
    };
    for (const auto& p : pixels)
        QVERIFY2(pixelAt(surface, p.x, p.y) == p.expected, p.what);
}

void tst_MazeView::fillSquarePaintsInsideTheFrame()
{
    frmMain w;
    useSevenByNine(w);
    w.Draw_Mesh(7, 9);
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    w.Fill_Square(1, 2, w.WallClr);

    // Row 1, column 2: framed from (161, 84) to (235, 157).
    const QColor red = painted(w.WallClr);
    QCOMPARE(pixelAt(surface, 162, 85), red);
    QCOMPARE(pixelAt(surface, 234, 156), red);
    QCOMPARE(pixelAt(surface, 161, 100), surface->foreColor());
    QCOMPARE(pixelAt(surface, 235, 100), surface->foreColor());
    QCOMPARE(pixelAt(surface, 200, 84), surface->foreColor());
    QCOMPARE(pixelAt(surface, 200, 157), surface->foreColor());
    // The neighbours stay white, and the model is not touched.
    QCOMPARE(cellColour(w, 1, 1), QColor(Qt::white));
    QCOMPARE(cellColour(w, 2, 2), QColor(Qt::white));
    QCOMPARE(w.maze->getPoint(2, 1), cellBlank);
}

void tst_MazeView::colourValuesKeepRedInTheLowByte_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << quint32(0xFFFFFF) << QColor(255, 255, 255);
    QTest::newRow("red") << quint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("cyan") << quint32(0xFFFF00) << QColor(0, 255, 255);
    QTest::newRow("blue") << quint32(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("green") << quint32(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("magenta") << quint32(0xFF00FF) << QColor(255, 0, 255);
    QTest::newRow("mixed") << quint32(0x123456) << QColor(0x56, 0x34, 0x12);
}

// Every colour is painted into a cell and read back from the view's image.
void tst_MazeView::colourValuesKeepRedInTheLowByte()
{
    QFETCH(quint32, value);
    frmMain w;
    useSevenByNine(w);
    w.Draw_Mesh(7, 9);
    w.Fill_Square(3, 4, value);
    QTEST(cellColour(w, 3, 4), "colour");
}

void tst_MazeView::drawMazePaintsWallsEntryAndExit()
{
    frmMain w;
    useSevenByNine(w);
    w.maze->setPointWall(0, 0);
    w.maze->setPointWall(8, 6);
    w.maze->setPointWall(4, 3);
    w.maze->setEntryPoint(pointAt(1, 0));
    w.maze->setExitPoint(pointAt(7, 6));
    w.Draw_Maze();

    const MeshGeometry& mesh = frmMainTestAccess::mesh(w);
    QCOMPARE(mesh.cellWidth, std::int16_t(74));
    QCOMPARE(mesh.cellHeight, std::int16_t(73));
    QCOMPARE(cellColour(w, 0, 0), painted(w.WallClr));
    QCOMPARE(cellColour(w, 6, 8), painted(w.WallClr));
    QCOMPARE(cellColour(w, 3, 4), painted(w.WallClr));
    QCOMPARE(cellColour(w, 0, 1), painted(w.EntryClr));
    QCOMPARE(cellColour(w, 6, 7), painted(w.ExitClr));
    QCOMPARE(cellColour(w, 3, 3), QColor(Qt::white));
}

void tst_MazeView::drawMazeUsesTheColoursOfTheMoment()
{
    frmMain w;
    useSevenByNine(w);
    w.maze->setPointWall(2, 2);
    w.WallClr = 0x00AA55;
    // The empty grid's fill is white whatever BlankClr says.
    w.BlankClr = grey;
    w.Draw_Maze();
    QCOMPARE(cellColour(w, 2, 2), painted(0x00AA55));
    QCOMPARE(cellColour(w, 2, 3), QColor(Qt::white));
}

void tst_MazeView::drawMazeWithTheExitUnsetPaintsTheEntryOnly()
{
    frmMain w;
    useSevenByNine(w);
    w.maze->setEntryPoint(pointAt(2, 3));
    w.Draw_Maze();
    int painted = 0;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 9; ++column)
            painted += cellColour(w, row, column) != QColor(Qt::white);
    QCOMPARE(painted, 1);
    QCOMPARE(cellColour(w, 3, 2), UiTest::painted(w.EntryClr));
}

void tst_MazeView::drawMazeWithEntryAndExitOnOneCellShowsTheExit()
{
    frmMain w;
    useSevenByNine(w);
    w.maze->setEntryPoint(pointAt(5, 5));
    w.maze->setExitPoint(pointAt(5, 5));
    w.Draw_Maze();
    QCOMPARE(cellColour(w, 5, 5), painted(w.ExitClr));
}

void tst_MazeView::drawPathSkipsTheEndPoints()
{
    frmMain w;
    useSevenByNine(w);
    w.maze->setPointWall(2, 0);
    w.maze->setEntryPoint(pointAt(0, 0));
    w.maze->setExitPoint(pointAt(3, 0));
    for (int x = 0; x <= 3; ++x)
        objMazeTestAccess::addPath(*w.maze, static_cast<std::uint8_t>(x), 0);
    w.Draw_Maze();
    w.Draw_Path();

    QCOMPARE(cellColour(w, 0, 0), painted(w.EntryClr));
    QCOMPARE(cellColour(w, 0, 1), painted(w.PathClr));
    // No test of the cells under the path: a wall is painted over.
    QCOMPARE(cellColour(w, 0, 2), painted(w.PathClr));
    QCOMPARE(cellColour(w, 0, 3), painted(w.ExitClr));
    QCOMPARE(cellColour(w, 1, 1), QColor(Qt::white));
}

void tst_MazeView::drawPathNeedsBothEndPoints_data()
{
    QTest::addColumn<bool>("entrySet");
    QTest::addColumn<bool>("exitSet");
    QTest::addColumn<bool>("pathStored");
    QTest::newRow("exit unset") << true << false << true;
    QTest::newRow("entry unset") << false << true << true;
    QTest::newRow("empty path") << true << true << false;
}

void tst_MazeView::drawPathNeedsBothEndPoints()
{
    QFETCH(bool, entrySet);
    QFETCH(bool, exitSet);
    QFETCH(bool, pathStored);
    frmMain w;
    useSevenByNine(w);
    if (entrySet)
        w.maze->setEntryPoint(pointAt(0, 6));
    if (exitSet)
        w.maze->setExitPoint(pointAt(8, 6));
    if (pathStored) {
        for (int x = 0; x <= 8; ++x)
            objMazeTestAccess::addPath(*w.maze, static_cast<std::uint8_t>(x), 6);
    }
    w.Draw_Maze();
    const QImage before = frmMainTestAccess::picMaze(w)->image().copy();
    w.Draw_Path();
    QCOMPARE(frmMainTestAccess::picMaze(w)->image(), before);
}

void tst_MazeView::clearMazeOpensEveryCellAndKeepsTheFrames()
{
    frmMain w;
    useSevenByNine(w);
    w.BlankClr = grey;
    for (int x = 0; x < 9; ++x)
        w.maze->setPointWall(static_cast<std::uint8_t>(x), 3);
    w.maze->setEntryPoint(pointAt(0, 0));
    w.maze->setExitPoint(pointAt(8, 6));
    w.maze->setEntryPointChanged(true);
    w.maze->setExitPointChanged(true);
    w.maze->setSrchAlgorithm(srchDepth);
    objMazeTestAccess::addPath(*w.maze, 4, 4);
    w.Draw_Maze();

    w.Clear_Maze();

    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            QCOMPARE(w.maze->getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)), cellBlank);
            QCOMPARE(cellColour(w, y, x), painted(grey));
        }
    }
    QVERIFY(!w.maze->entryPoint());
    QVERIFY(!w.maze->exitPoint());
    QVERIFY(w.maze->entryPointChanged());
    QVERIFY(w.maze->exitPointChanged());
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    QCOMPARE(w.maze->getPathSize(), 2);
    // The grid is not drawn again, and its lines stay.
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    QCOMPARE(pixelAt(surface, 13 + 74, 100), surface->foreColor());
    QCOMPARE(pixelAt(surface, 100, 11 + 73 * 3), surface->foreColor());
    // With both end points gone, the path is not shown.
    const QImage before = surface->image().copy();
    w.Draw_Path();
    QCOMPARE(surface->image(), before);
}

void tst_MazeView::onlyTheChangedRectangleIsRepainted()
{
    frmMain w;
    useSevenByNine(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PictureBox* surface = frmMainTestAccess::picMaze(w);
    PaintLog log(surface);

    w.Draw_Maze();
    QTRY_VERIFY(!log.rects.empty());
    QCOMPARE(log.rects.back(), surface->contentsRect());

    log.rects.clear();
    w.Fill_Square(1, 2, w.WallClr);
    QTRY_VERIFY(!log.rects.empty());
    // The inside of row 1, column 2, in the widget's coordinates (the frame is 2 pixels).
    QCOMPARE(log.rects.back(), QRect(QPoint(162 + 2, 85 + 2), QPoint(234 + 2, 156 + 2)));
    QCOMPARE(QColor(surface->grab().toImage().pixel(200 + 2, 120 + 2)), painted(w.WallClr));
}

void tst_MazeView::separateRepaintsDoNotGrowWithTheCellsPainted_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("smallSide");
    QTest::addColumn<int>("largeSide");
    QTest::newRow("animation") << "animate" << 16 << 40;
    QTest::newRow("Clear") << "clear" << 100 << 255;
}

// On a real display each rectangle repainted on its own since the view was
// last repainted whole makes every later repaint dearer, so a long run of
// single cells slows down as it goes, and a bulk change repainted cell by
// cell is slow at once. Whatever the number of cells a command paints, that
// count stays as it is for a smaller maze, below the cells painted there.
void tst_MazeView::separateRepaintsDoNotGrowWithTheCellsPainted()
{
    QFETCH(QString, command);
    QFETCH(int, smallSide);
    QFETCH(int, largeSide);
    const int small = mostSeparateRepaints(command, smallSide);
    const int large = mostSeparateRepaints(command, largeSide);
    QVERIFY2(small >= 0 && large >= 0, "the window was not shown");
    QVERIFY2(small < smallSide * smallSide, qPrintable(QString::number(small)));
    QVERIFY2(large <= small, qPrintable(QStringLiteral("%1 against %2").arg(large).arg(small)));
}

QTEST_MAIN(tst_MazeView)
#include "tst_MazeView.moc"

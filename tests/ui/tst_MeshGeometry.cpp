/*
 * Checks MeshGeometry, the arithmetic that places a grid of maze cells on a drawing surface.
 * compute takes the surface width and height, the maze's rows and columns, and the rows and
 * columns drawn, and fills in the mesh edges and the cell size. The data tables hold expected
 * values worked out for a few surfaces. The box and hit tests then ask that same computed geometry
 * for each cell's frame and interior and for the cell under a point. A geometry never computed
 * must pick no cell, and a second compute must overwrite every value of the first.
 */
#include "MeshGeometry.h"

#include <QtTest>

// PixelBox is registered as a metatype so it can be a QTest data column and be compared by QTEST.
Q_DECLARE_METATYPE(PixelBox)

class tst_MeshGeometry : public QObject {
    Q_OBJECT
private slots:
    void computesTheGeometry_data();
    void computesTheGeometry();
    void cellBoxes_data();
    void cellBoxes();
    void cellAtAPosition_data();
    void cellAtAPosition();
    void zeroGeometryPicksNoCell();
    void computeReplacesTheWholeGeometry();
};

// W, H, the maze's rows and columns, the rows and columns drawn, then the six values.
void tst_MeshGeometry::computesTheGeometry_data()
{
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("H");
    QTest::addColumn<int>("mazeRows");
    QTest::addColumn<int>("mazeColumns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("meshLeft");
    QTest::addColumn<double>("meshTop");
    QTest::addColumn<double>("meshRight");
    QTest::addColumn<int>("meshBottom");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");

    // Cells 42 wide and 40 high: width and height follow their own counts.
    QTest::newRow("401x301, 7 rows, 9 columns") << 401.0 << 301.0 << 7 << 9 << 7 << 9 << 11.0 << 10.0 << 391.0 << 291 << 42 << 40;
    // One cell fills the surface up to the 10-pixel margins.
    QTest::newRow("401x301, one cell") << 401.0 << 301.0 << 1 << 1 << 1 << 1 << 10.0 << 10.0 << 391.0 << 291 << 381 << 281;
    // The 673 pixels between the 10-pixel margins hold ten 67-pixel columns with 3 left over, and
    // the 513 pixels hold ten 51-pixel rows with 3 left over, so the mesh starts at 11 on both
    // axes.
    QTest::newRow("main window, 10x10") << 693.0 << 533.0 << 10 << 10 << 10 << 10 << 11.0 << 11.0 << 683.0 << 523 << 67 << 51;
    // 673 / 250 is about 2.7, so columns are 2 pixels wide and the 500-pixel grid leaves 173
    // pixels, starting at x 96. Twenty rows of 25 leave 13 pixels and start at y 16.
    QTest::newRow("main window, 20 rows, 250 columns") << 693.0 << 533.0 << 20 << 250 << 20 << 250 << 96.0 << 16.0 << 683.0 << 523 << 2 << 25;
    // Cells shrink to 2 by 2, and the 510-pixel grid leaves 163 pixels across but only 3 down, so
    // it starts at x 91 and y 11.
    QTest::newRow("main window, 255x255") << 693.0 << 533.0 << 255 << 255 << 255 << 255 << 91.0 << 11.0 << 683.0 << 523 << 2 << 2;
    // The cell size comes from the maze, the centring from the counts drawn.
    QTest::newRow("sized for 7x9, centred for 3x3") << 401.0 << 301.0 << 7 << 9 << 3 << 3 << 137.0 << 90.0 << 391.0 << 291 << 42 << 40;
    // Half a pixel less on each side keeps the cells and the left and top edges, but meshRight and
    // meshBottom come out whole at 390 and 290.
    QTest::newRow("fractional surface") << 400.5 << 300.5 << 7 << 9 << 7 << 9 << 11.0 << 10.0 << 390.0 << 290 << 42 << 40;
}

void tst_MeshGeometry::computesTheGeometry()
{
    QFETCH(double, W);
    QFETCH(double, H);
    QFETCH(int, mazeRows);
    QFETCH(int, mazeColumns);
    QFETCH(int, rows);
    QFETCH(int, columns);

    MeshGeometry mesh;
    mesh.compute(W, H, mazeRows, mazeColumns, rows, columns);

    QTEST(mesh.meshLeft, "meshLeft");
    QTEST(mesh.meshTop, "meshTop");
    QTEST(mesh.meshRight, "meshRight");
    // meshBottom and the cell sizes are 16-bit fields, so they are cast to int to match their int
    // data columns. The other three edges are doubles.
    QTEST(int(mesh.meshBottom), "meshBottom");
    QTEST(int(mesh.cellWidth), "cellWidth");
    QTEST(int(mesh.cellHeight), "cellHeight");
}

// All rows use the 401 by 301 surface with 7 by 9 cells of 42 by 40 from (11, 10). For row 1,
// column 1 the frame values are 11 + 42 = 53, 10 + 40 = 50, 53 + 42 = 95 and 50 + 40 = 90, and the
// interior is the frame moved in by one pixel on each side.
void tst_MeshGeometry::cellBoxes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<PixelBox>("frame");
    QTest::addColumn<PixelBox>("interior");

    QTest::newRow("row 1, column 1") << 1 << 1 << PixelBox{53, 50, 95, 90} << PixelBox{54, 51, 94, 89};
    QTest::newRow("top left") << 0 << 0 << PixelBox{11, 10, 53, 50} << PixelBox{12, 11, 52, 49};
    // The grid covers x from 11 to 389 and y from 10 to 290, left of and
    // above the click limits 391 and 291.
    QTest::newRow("bottom right") << 6 << 8 << PixelBox{347, 250, 389, 290} << PixelBox{348, 251, 388, 289};
    // No check against the grid: a cell beyond it has a box all the same.
    QTest::newRow("beyond the grid") << 7 << 9 << PixelBox{389, 290, 431, 330} << PixelBox{390, 291, 430, 329};
}

void tst_MeshGeometry::cellBoxes()
{
    QFETCH(int, row);
    QFETCH(int, column);
    MeshGeometry mesh;
    // This is the same geometry as the first computesTheGeometry row.
    mesh.compute(401, 301, 7, 9, 7, 9);
    QTEST(mesh.cellFrame(row, column), "frame");
    QTEST(mesh.cellInterior(row, column), "interior");
}

// The points lie on the 401 by 301, 7 by 9 geometry. The left and top mesh edges themselves are
// outside, while a grid line belongs to the cell after it. For example, x 53 gives column (53 -
// 11) / 42 = 1 and x 52.9 gives column 0.
void tst_MeshGeometry::cellAtAPosition_data()
{
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("H");
    QTest::addColumn<int>("mazeRows");
    QTest::addColumn<int>("mazeColumns");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    const double W = 401, H = 301;
    QTest::newRow("on the left limit") << W << H << 7 << 9 << QPointF(11, 100) << false << 0 << 0;
    QTest::newRow("just inside the top left") << W << H << 7 << 9 << QPointF(11.5, 10.5) << true << 0 << 0;
    QTest::newRow("on the top limit") << W << H << 7 << 9 << QPointF(100, 10) << false << 0 << 0;
    QTest::newRow("on the lines of row 1 and column 1") << W << H << 7 << 9 << QPointF(53, 50) << true << 1 << 1;
    QTest::newRow("just left of the lines") << W << H << 7 << 9 << QPointF(52.9, 49.9) << true << 0 << 0;
    // Right of the grid, inside the limit: a column the maze lacks.
    QTest::newRow("right of the grid") << W << H << 7 << 9 << QPointF(390, 100) << true << 2 << 9;
    // The right and bottom limits themselves report no cell, just as the left and top ones do.
    QTest::newRow("on the right limit") << W << H << 7 << 9 << QPointF(391, 100) << false << 0 << 0;
    // y 290.5 lies past the last row's bottom at 290 but above the limit 291. It therefore reports
    // row 7, one past the maze's rows, and x 100 falls in column (100 - 11) / 42, cut to 2.
    QTest::newRow("below the grid") << W << H << 7 << 9 << QPointF(100, 290.5) << true << 7 << 2;
    QTest::newRow("on the bottom limit") << W << H << 7 << 9 << QPointF(100, 291) << false << 0 << 0;
    QTest::newRow("left of the surface") << W << H << 7 << 9 << QPointF(-5, 100) << false << 0 << 0;
    // Narrow columns: far right of the grid gives a column of 256 or more.
    QTest::newRow("20x250, right of the grid") << 693.0 << 533.0 << 20 << 250 << QPointF(650, 100) << true << 3 << 277;
    // x 595.5 gives (595.5 - 96) / 2 = 249.75, cut to column 249, the maze's last. y 100 gives
    // (100 - 16) / 25, cut to row 3.
    QTest::newRow("20x250, last column") << 693.0 << 533.0 << 20 << 250 << QPointF(595.5, 100) << true << 3 << 249;
}

void tst_MeshGeometry::cellAtAPosition()
{
    QFETCH(double, W);
    QFETCH(double, H);
    QFETCH(int, mazeRows);
    QFETCH(int, mazeColumns);
    QFETCH(QPointF, at);

    MeshGeometry mesh;
    // Every maze row and column is drawn, so the cell size and the centring come from the same
    // counts.
    mesh.compute(W, H, mazeRows, mazeColumns, mazeRows, mazeColumns);
    // Row and column are compared only when cellAt returns true.
    int row = -1;
    int column = -1;
    const bool inside = mesh.cellAt(at.x(), at.y(), row, column);
    QTEST(inside, "inside");
    if (inside) {
        QTEST(row, "row");
        QTEST(column, "column");
    }
}

void tst_MeshGeometry::zeroGeometryPicksNoCell()
{
    // cellAt is callable on a const geometry that was never computed. No point may fall in a cell,
    // including points at or near the origin and negative ones.
    const MeshGeometry mesh;
    int row = 0;
    int column = 0;
    for (const QPointF at : {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(100, 100), QPointF(-1, -1)})
        QVERIFY2(!mesh.cellAt(at.x(), at.y(), row, column), qPrintable(QString("at %1,%2").arg(at.x()).arg(at.y())));
}

void tst_MeshGeometry::computeReplacesTheWholeGeometry()
{
    MeshGeometry mesh;
    mesh.compute(401, 301, 7, 9, 7, 9);
    // This call's left edge of 10 differs from the first call's 11, so any value kept from the
    // first call would show. 673 / 3 = 224 leaves 1 pixel, and 513 / 3 = 171 leaves none.
    mesh.compute(693, 533, 3, 3, 3, 3);
    QCOMPARE(mesh.cellWidth, std::int16_t(224));
    QCOMPARE(mesh.cellHeight, std::int16_t(171));
    QCOMPARE(mesh.meshLeft, 10.0);
    QCOMPARE(mesh.meshTop, 10.0);
    QCOMPARE(mesh.meshRight, 683.0);
    QCOMPARE(mesh.meshBottom, std::int16_t(523));
}

// No QApplication is created, because the tests use only MeshGeometry and plain value types.
QTEST_APPLESS_MAIN(tst_MeshGeometry)
#include "tst_MeshGeometry.moc"

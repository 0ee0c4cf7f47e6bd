/*
 * Tests the main window frmMain. The tests cover start-up through Form_Load (splash, then New Maze
 * dialog, then the window), the fixed layout, and the menu and toolbar contents. They check how
 * the menus, toolbar buttons, search drop-down and shortcuts set the draw mode and algorithm, how
 * EnableDraw turns a fixed set of commands off and back on, and how Help, Exit and the close box
 * behave. Helpers from UiTestSupport find items by object name or toolbar key and read painted
 * cells, and frmMainTestAccess exposes the window's draw mode, saved mode, mesh, view and New Maze
 * dialog. Modal windows are driven by ModalScript handlers that run as each expected window
 * appears.
 */
#include "UiTestSupport.h"

#include "frmAbout.h"
#include "frmLegend.h"
#include "frmNewWindow.h"
#include "frmSplash.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <set>

using DialogTest::ModalScript;
using namespace UiTest;

namespace {

void clickOk(frmNewWindow* d)
{
    // Finds the button by object name, so these helpers depend on the dialog naming its buttons
    // cmdOK and cmdCancel.
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

void clickCancel(frmNewWindow* d)
{
    QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
}

// Object names of a widget's actions in order, separators included, since each separator is an
// action too.
QStringList actionNames(const QWidget* menu)
{
    QStringList names;
    for (const QAction* item : menu->actions())
        names << item->objectName();
    return names;
}

// Every item and button that EnableDraw switches, by object name or key.
const QStringList switchedItems = {
    "mnuDrawElements_0", "mnuDrawElements_1", "mnuDrawElements_2", "mnuDrawElements_3", "mnuDrawElements_5",
    "mnuRunSolve", "mnuRunResultRefresh", "mnuRunPath", "mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileImport",
};
// Toolbar keys, matched against each action's data string.
const QStringList switchedButtons = {"block", "entry", "exit", "blank", "solve", "new", "open", "save"};
// Menu items and toolbar buttons EnableDraw must leave enabled: Exit, the algorithm items, the
// animation commands and Help.
const QStringList untouchedItems = {
    "mnuFileExit", "mnuRunAlgorithmType_0", "mnuRunAlgorithmType_1", "mnuRunAnimateElements_0",
    "mnuRunAnimateElements_1", "mnuRunAnimateElements_2", "mnuRunAnimateElements_4", "mnuHelpLegend", "mnuHelpAbout",
};
const QStringList untouchedButtons = {"animate", "pause", "stop", "search"};

} // namespace

class tst_frmMain : public QObject {
    Q_OBJECT
private slots:
    void startUpShowsSplashThenNewMazeThenTheWindow();
    void startUpCancelledLeavesAnEmptyViewThatIgnoresClicksAndClear();

    void theWindowAsDesigned();
    void topMenusInOrder();
    void menuItems_data();
    void menuItems();
    void menusHoldTheirItemsInOrder();
    void toolbarButtons_data();
    void toolbarButtons();
    void toolbarPicturesAreDistinct();
    void theSearchButtonOffersDepthThenBreadth();

    void drawMenuSetsModeAndMovesTheMark_data();
    void drawMenuSetsModeAndMovesTheMark();
    void choosingTheCheckedItemAgainKeepsIt();
    void clearKeepsMarkAndMode();
    void algorithmMenuSetsTheCode();
    void toolbarKeysRouteToTheDrawMenu_data();
    void toolbarKeysRouteToTheDrawMenu();
    void theSearchButtonItselfDoesNothing();
    void theDropDownEntriesChooseTheAlgorithm();
    void theDropDownOpensAndChooses();
    void shortcutsReachTheirCommands();

    void enableDrawSwitchesExactlyItsList();
    void enableDrawTwiceFalseThenTrueRestoresTheMode();
    void enableDrawTrueWhileEnabledChangesNothing();
    void disabledShortcutsDoNothing();

    void helpOpensLegendAndAbout();
    void exitEndsTheProgram();
    void theCloseBoxEndsTheProgram();
};

void tst_frmMain::startUpShowsSplashThenNewMazeThenTheWindow()
{
    frmMain w;
    QStringList seen;
    bool mainShownMeanwhile = false;
    // An 8000 ms limit gives the splash time to close on its own timer.
    ModalScript script(8000);
    // The splash is left to its timer.
    script.on<frmSplash>([&](frmSplash*) {
        seen << "splash";
        // The main window must stay hidden while either dialog is up.
        mainShownMeanwhile |= w.isVisible();
    });
    QPoint newMazeCentre;
    script.on<frmNewWindow>([&](frmNewWindow* d) {
        seen << "new";
        mainShownMeanwhile |= w.isVisible();
        // Recorded while the dialog is up, to compare with the window's centre once it is shown.
        newMazeCentre = d->frameGeometry().center();
        clickOk(d);
    });
    // Form_Load returns only after both dialogs have gone, and leaves showing the window to the
    // caller, as the check below confirms.
    w.Form_Load();
    QVERIFY(script.finished());
    QCOMPARE(seen, QStringList({"splash", "new"}));
    QVERIFY(!mainShownMeanwhile);
    QVERIFY(!w.isVisible());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The New Maze dialog stood on the centre of the window that came after it.
    const QPoint mainCentre = w.frameGeometry().center();
    // Allows 4 pixels of Manhattan distance: 2 across and 2 down still passes.
    QVERIFY2((newMazeCentre - mainCentre).manhattanLength() <= 4,
             qPrintable(QString("dialog centre %1,%2, window centre %3,%4")
                            .arg(newMazeCentre.x()).arg(newMazeCentre.y()).arg(mainCentre.x()).arg(mainCentre.y())));
    QVERIFY(menuItem(w, "mnuDrawElements_0")->isChecked());
    for (int i = 1; i < 4; ++i)
        QVERIFY(!menuItem(w, QString("mnuDrawElements_%1").arg(i))->isChecked());
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_0")->isChecked());
    QVERIFY(!menuItem(w, "mnuRunAlgorithmType_1")->isChecked());
    QVERIFY(toolbarButton(w, "block")->isChecked());
    QVERIFY(toolbarButton(w, "stop")->isChecked());
    // Wall mode, breadth-first search, a 200 ms delay and the default colours hold after start-up.
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
    QCOMPARE(w.AnimationDelay, std::int16_t(200));
    QCOMPARE(w.BlankClr, 0xFFFFFFu);
    QCOMPARE(w.WallClr, 0x0000FFu);
    QCOMPARE(w.PathClr, 0xFFFF00u);
    QCOMPARE(w.EntryClr, 0xFF0000u);
    QCOMPARE(w.ExitClr, 0x00FF00u);
    QCOMPARE(w.VisitedClr, 0xFF00FFu);
    // The 10 by 10 grid of the New Maze dialog's maze is drawn.
    QCOMPARE(w.maze, frmMainTestAccess::newMazeDialog(w).mazeNew);
    QCOMPARE(int(w.maze->Rows()), 10);
    QCOMPARE(frmMainTestAccess::mesh(w).cellWidth, std::int16_t(67));
    QCOMPARE(cellColour(w, 9, 9), QColor(Qt::white));
    // And the view takes a wall at once.
    pressAt(frmMainTestAccess::picMaze(w), QPointF(40, 40));
    // The press at (40, 40) lands in cell (0, 0), and the start-up wall mode makes it a wall at
    // once.
    QCOMPARE(w.maze->getPoint(0, 0), cellWall);
}

void tst_frmMain::startUpCancelledLeavesAnEmptyViewThatIgnoresClicksAndClear()
{
    frmMain w;
    ModalScript script;
    // Here the splash is clicked instead of being left to its timer.
    script.on<frmSplash>([](frmSplash* s) { QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50)); });
    script.on<frmNewWindow>(clickCancel);
    w.Form_Load();
    QVERIFY(script.finished());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QVERIFY(w.maze);
    // A cancelled New Maze leaves mazeNew empty, yet the window still holds a 10 by 10 maze.
    QVERIFY(!frmMainTestAccess::newMazeDialog(w).mazeNew);
    QCOMPARE(int(w.maze->Rows()), 10);
    QCOMPARE(int(w.maze->Columns()), 10);
    // A cell width of 0 means no grid was laid out, so nothing can be hit or painted.
    QCOMPARE(frmMainTestAccess::mesh(w).cellWidth, std::int16_t(0));
    PictureBox* surface = frmMainTestAccess::picMaze(w);
    QImage empty(surface->drawingSize(), QImage::Format_RGB32);
    // The expected picture is the whole drawing area in the view's background colour.
    empty.fill(surface->backColor());
    QCOMPARE(surface->image(), empty);

    for (const QPointF at : {QPointF(5, 5), QPointF(100, 100), QPointF(346, 266)})
        pressAt(surface, at);
    // None of the presses paints anything, even one near the far corner.
    QCOMPARE(surface->image(), empty);
    // Without a grid there is no cell to paint.
    menuItem(w, "mnuDrawElements_5")->trigger();
    QCOMPARE(surface->image(), empty);
    // Clear leaves every cell of the 10 by 10 maze blank.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            QCOMPARE(w.maze->getPoint(std::uint8_t(x), std::uint8_t(y)), cellBlank);
}

void tst_frmMain::theWindowAsDesigned()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Zelvo Maze"));
    // Equal minimum and maximum sizes fix the window's size.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowIcon().availableSizes().contains(QSize(16, 16)));

    // The inner area below the menu bar, then the toolbar and the view in it.
    QWidget* inner = w.centralWidget();
    QCOMPARE(inner->size(), QSize(713, 571));
    QCOMPARE(inner->y(), w.menuBar()->geometry().bottom() + 1);
    // The central area starts right under the menu bar, so the window is exactly menu bar plus 571
    // pixels tall.
    QCOMPARE(w.height(), w.menuBar()->height() + 571);
    auto* toolbar = w.findChild<QToolBar*>("Toolbar1");
    QCOMPARE(toolbar->parentWidget(), inner);
    QCOMPARE(toolbar->geometry(), QRect(0, 0, 713, 24));
    QCOMPARE(frmMainTestAccess::picMaze(w)->parentWidget(), inner);
    // The view leaves 8 pixels on each side (8 + 697 + 8 = 713) and starts under the 24-pixel
    // toolbar, ending 10 pixels above the bottom (24 + 537 + 10 = 571).
    QCOMPARE(frmMainTestAccess::picMaze(w)->geometry(), QRect(8, 24, 697, 537));

    const QRect screen = w.screen()->availableGeometry();
    // Within 2 pixels of the centre of the screen's available area.
    QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 2);
}

void tst_frmMain::topMenusInOrder()
{
    frmMain w;
    QStringList titles;
    QStringList names;
    for (const QAction* top : w.menuBar()->actions()) {
        titles << top->text();
        names << top->objectName();
    }
    // The fourth entry has no caption and is hidden; it holds the Entry Point and Exit Point
    // items.
    QCOMPARE(titles, QStringList({"File", "&Draw", "&Run", "", "&Help"}));
    QCOMPARE(names, QStringList({"mnuFile", "mnuFileDraw", "mnuRun", "MenuPointType", "mnuHelp"}));
    QVERIFY(!menuItem(w, "MenuPointType")->isVisible());
    for (const char* name : {"mnuFile", "mnuFileDraw", "mnuRun", "mnuHelp"})
        QVERIFY(menuItem(w, name)->isVisible());
}

void tst_frmMain::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    // Defaults: no shortcut, not checkable, not checked.
    auto item = [](const char* name, const char* caption, QKeySequence shortcut = {}, bool checkable = false,
                   bool checked = false) {
        QTest::newRow(name) << QString(name) << QString(caption) << shortcut << checkable << checked;
    };
    item("mnuFileNew", "&New...", QKeySequence("Ctrl+N"));
    item("mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"));
    item("mnuFileSave", "&Save...", QKeySequence("Ctrl+S"));
    item("mnuFileImport", "&Import", QKeySequence("Ctrl+I"));
    item("mnuFileExit", "&Exit");
    // Start-up checks "Draw &Wall"; a window that skipped it has no mark.
    item("mnuDrawElements_0", "Draw &Wall", QKeySequence("Ctrl+W"), true);
    item("mnuDrawElements_1", "Draw E&ntry Point", QKeySequence("Ctrl+T"), true);
    item("mnuDrawElements_2", "Draw E&xit Point", QKeySequence("Ctrl+X"), true);
    item("mnuDrawElements_3", "&Erase", QKeySequence("Ctrl+E"), true);
    item("mnuDrawElements_5", "&Clear", QKeySequence("Ctrl+C"));
    item("mnuRunAlgorithm", "&Algorithm");
    // Breadth First is checked from construction, without start-up.
    item("mnuRunAlgorithmType_0", "&Breadth First", QKeySequence("Ctrl+B"), true, true);
    item("mnuRunAlgorithmType_1", "&Depth First", QKeySequence("Ctrl+D"), true);
    item("mnuRunResult", "&Result");
    item("mnuRunResultRefresh", "&Refresh", QKeySequence("Ctrl+R"));
    item("mnuRunPath", "Show &Path", QKeySequence("Ctrl+P"));
    item("mnuRunAnimate", "&Animate");
    item("mnuRunAnimateElements_0", "&Start", QKeySequence("F5"));
    item("mnuRunAnimateElements_1", "&Pause", QKeySequence("F6"));
    item("mnuRunAnimateElements_2", "S&top", QKeySequence("F7"));
    item("mnuRunAnimateElements_4", "Set &Animation Delay...");
    item("mnuRunSolve", "&Solve", QKeySequence("F8"));
    item("mnuPointTypeEntry", "Entry Point");
    item("mnuPointTypeExit", "Exit Point");
    item("mnuHelpLegend", "&Legend");
    item("mnuHelpAbout", "&About...");
}

void tst_frmMain::menuItems()
{
    QFETCH(QString, name);
    frmMain w;
    QAction* item = menuItem(w, name);
    QVERIFY(item);
    // QTEST compares against the column of that name in the current row.
    QTEST(item->text(), "caption");
    QTEST(item->shortcut(), "shortcut");
    QTEST(item->isCheckable(), "checkable");
    QTEST(item->isChecked(), "checked");
    // Every item starts enabled on a new window.
    QVERIFY(item->isEnabled());
    QVERIFY(!item->isSeparator());
}

void tst_frmMain::menusHoldTheirItemsInOrder()
{
    frmMain w;
    auto menu = [&w](const char* name) { return w.findChild<QMenu*>(name); };
    QCOMPARE(actionNames(menu("mnuFile")),
             QStringList({"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileImport", "mnuSep1", "mnuFileExit"}));
    QCOMPARE(actionNames(menu("mnuFileDraw")),
             QStringList({"mnuDrawElements_0", "mnuDrawElements_1", "mnuDrawElements_2", "mnuDrawElements_3",
                          "mnuDrawElements_4", "mnuDrawElements_5"}));
    QCOMPARE(actionNames(menu("mnuRun")),
             QStringList({"mnuRunAlgorithm", "mnuRunSep1", "mnuRunResult", "mnuRunSep2", "mnuRunSolve"}));
    QCOMPARE(actionNames(menu("mnuRunAlgorithm")), QStringList({"mnuRunAlgorithmType_0", "mnuRunAlgorithmType_1"}));
    QCOMPARE(actionNames(menu("mnuRunResult")),
             QStringList({"mnuRunResultRefresh", "mnuRunPath", "mnuRunResultSep1", "mnuRunAnimate"}));
    QCOMPARE(actionNames(menu("mnuRunAnimate")),
             QStringList({"mnuRunAnimateElements_0", "mnuRunAnimateElements_1", "mnuRunAnimateElements_2",
                          "mnuRunAnimateElements_3", "mnuRunAnimateElements_4"}));
    QCOMPARE(actionNames(menu("MenuPointType")), QStringList({"mnuPointTypeEntry", "mnuPointTypeExit"}));
    QCOMPARE(actionNames(menu("mnuHelp")), QStringList({"mnuHelpLegend", "mnuHelpSep1", "mnuHelpAbout"}));
    // Separators have object names too; each one must really be a separator, not just sit in the
    // right place.
    for (const char* separator : {"mnuSep1", "mnuDrawElements_4", "mnuRunSep1", "mnuRunResultSep1",
                                  "mnuRunAnimateElements_3", "mnuRunSep2", "mnuHelpSep1"})
        QVERIFY2(menuItem(w, separator)->isSeparator(), separator);
}

void tst_frmMain::toolbarButtons_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("pressed");

    auto button = [](int position, const char* key, const char* tooltip, bool group = false, bool pressed = false) {
        QTest::newRow(key) << position << QString(key) << QString(tooltip) << group << pressed;
    };
    button(1, "new", "New maze file");
    button(2, "open", "Open existing maze file");
    button(3, "save", "Save existing file");
    button(5, "block", "Draw blocks", true, true);
    button(6, "blank", "Erase blocks", true);
    button(7, "entry", "Set entry point", true);
    button(8, "exit", "Set exit point", true);
    button(10, "search", "Select search algorithm");
    button(12, "solve", "Solve the maze");
    button(14, "animate", "Animate solution", true);
    button(15, "pause", "Pause animation", true);
    button(16, "stop", "Stop animation", true, true);
}

void tst_frmMain::toolbarButtons()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(bool, group);
    frmMain w;
    const QList<QAction*> positions = w.findChild<QToolBar*>("Toolbar1")->actions();
    // 16 positions with separators at 4, 9, 11 and 13. Positions count from 1, so each index is
    // the position minus 1.
    QCOMPARE(positions.size(), 16);
    for (int separator : {4, 9, 11, 13})
        QVERIFY(positions[separator - 1]->isSeparator());

    QAction* button = positions[position - 1];
    // Each button is identified by its data string key.
    QCOMPARE(button->data().toString(), key);
    QVERIFY(button->isEnabled());
    if (key == "search") {
        // The search entry is a tool button with a drop-down menu; its tooltip and icon are read
        // from the tool button, not the action, and the checkable tests are skipped for it.
        QToolButton* search = searchButton(w);
        QTEST(search->toolTip(), "tooltip");
        QVERIFY(!search->icon().isNull());
        QCOMPARE(search->popupMode(), QToolButton::MenuButtonPopup);
        return;
    }
    QTEST(button->toolTip(), "tooltip");
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->isCheckable(), group);
    // Block and stop both start pressed in exclusive groups, so the draw buttons and the animation
    // buttons cannot share one group.
    QTEST(button->isChecked(), "pressed");
    if (group) {
        QVERIFY(button->actionGroup());
        QVERIFY(button->actionGroup()->isExclusive());
    }
}

void tst_frmMain::toolbarPicturesAreDistinct()
{
    frmMain w;
    std::set<QByteArray> pictures;
    int buttons = 0;
    for (const QAction* position : w.findChild<QToolBar*>("Toolbar1")->actions()) {
        if (position->isSeparator())
            continue;
        const QIcon icon = position->data().toString() == "search" ? searchButton(w)->icon() : position->icon();
        // Each icon is rendered at 16 by 16 in one pixel format, so the raw bytes can be compared
        // directly.
        const QImage picture = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), QSize(16, 16));
        pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
        ++buttons;
    }
    QCOMPARE(buttons, 12);
    // 12 buttons giving 12 distinct byte strings means no two pictures are the same.
    QCOMPARE(int(pictures.size()), 12);
}

void tst_frmMain::theSearchButtonOffersDepthThenBreadth()
{
    frmMain w;
    QStringList entries;
    for (const QAction* entry : searchButton(w)->menu()->actions())
        entries << entry->text() + "=" + entry->data().toString();
    // Each entry is written as caption=key, with Depth First listed first.
    QCOMPARE(entries, QStringList({"Depth First=depth", "Breadth First=breadth"}));
    for (const QAction* entry : searchButton(w)->menu()->actions())
        QVERIFY(!entry->isCheckable());
}

void tst_frmMain::drawMenuSetsModeAndMovesTheMark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::newRow("Draw Wall") << 0 << int(modeWall);
    QTest::newRow("Draw Entry Point") << 1 << int(modeEntry);
    QTest::newRow("Draw Exit Point") << 2 << int(modeExit);
    QTest::newRow("Erase") << 3 << int(modeBlank);
}

void tst_frmMain::drawMenuSetsModeAndMovesTheMark()
{
    QFETCH(int, index);
    QFETCH(int, mode);
    frmMain w;
    // Start from another item's mark.
    menuItem(w, QString("mnuDrawElements_%1").arg((index + 1) % 4))->trigger();
    menuItem(w, QString("mnuDrawElements_%1").arg(index))->trigger();
    QCOMPARE(int(frmMainTestAccess::drawMode(w)), mode);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(menuItem(w, QString("mnuDrawElements_%1").arg(i))->isChecked(), i == index);
    // The menu leaves the toolbar's group alone.
    QVERIFY(toolbarButton(w, "block")->isChecked());
}

void tst_frmMain::choosingTheCheckedItemAgainKeepsIt()
{
    frmMain w;
    QAction* entry = menuItem(w, "mnuDrawElements_1");
    entry->trigger();
    // A second trigger of the checked item does not uncheck it, so the mode stays at entry instead
    // of being toggled off.
    entry->trigger();
    QVERIFY(entry->isChecked());
    QCOMPARE(frmMainTestAccess::drawMode(w), modeEntry);
}

void tst_frmMain::clearKeepsMarkAndMode()
{
    frmMain w;
    w.maze->setPointWall(4, 4);
    // Paints the wall, so the view has something for Clear to repaint.
    w.Draw_Maze();
    menuItem(w, "mnuDrawElements_2")->trigger();
    menuItem(w, "mnuDrawElements_5")->trigger();
    QCOMPARE(w.maze->getPoint(4, 4), cellBlank);
    // Clear blanks the cell in the maze and repaints it in BlankClr.
    QCOMPARE(cellColour(w, 4, 4), painted(w.BlankClr));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeExit);
    QVERIFY(menuItem(w, "mnuDrawElements_2")->isChecked());
    // Clear is not checkable and takes no mark from the draw items.
    QVERIFY(!menuItem(w, "mnuDrawElements_5")->isChecked());
}

void tst_frmMain::algorithmMenuSetsTheCode()
{
    frmMain w;
    QAction* breadth = menuItem(w, "mnuRunAlgorithmType_0");
    QAction* depth = menuItem(w, "mnuRunAlgorithmType_1");
    depth->trigger();
    QVERIFY(depth->isChecked());
    QVERIFY(!breadth->isChecked());
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    depth->trigger();
    QVERIFY(depth->isChecked());
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    breadth->trigger();
    QVERIFY(breadth->isChecked());
    QVERIFY(!depth->isChecked());
    QCOMPARE(w.maze->SrchAlgorithm(), srchBreadth);
    // The marks show the last choice; nothing lines them up with the maze's code.
    w.maze->setSrchAlgorithm(srchDepth);
    // The mark still shows Breadth First after the maze's code was set directly.
    QVERIFY(breadth->isChecked());
}

void tst_frmMain::toolbarKeysRouteToTheDrawMenu_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::newRow("block") << "block" << 0 << int(modeWall);
    QTest::newRow("blank") << "blank" << 3 << int(modeBlank);
    QTest::newRow("entry") << "entry" << 1 << int(modeEntry);
    QTest::newRow("exit") << "exit" << 2 << int(modeExit);
}

void tst_frmMain::toolbarKeysRouteToTheDrawMenu()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(int, mode);
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Start elsewhere, then click the button itself.
    toolbarButton(w, key == "exit" ? "entry" : "exit")->trigger();
    auto* toolbar = w.findChild<QToolBar*>("Toolbar1");
    // Clicks the real tool button widget, so the route from a mouse click through the toolbar is
    // tested, not just trigger.
    QTest::mouseClick(toolbar->widgetForAction(toolbarButton(w, key)), Qt::LeftButton);
    QCOMPARE(int(frmMainTestAccess::drawMode(w)), mode);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(menuItem(w, QString("mnuDrawElements_%1").arg(i))->isChecked(), i == index);
    for (const char* other : {"block", "blank", "entry", "exit"})
        QCOMPARE(toolbarButton(w, other)->isChecked(), key == other);
}

void tst_frmMain::theSearchButtonItselfDoesNothing()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    menuItem(w, "mnuRunAlgorithmType_1")->trigger();
    QToolButton* search = searchButton(w);
    // The main part of the button, left of its arrow.
    QTest::mouseClick(search, Qt::LeftButton, Qt::NoModifier, QPoint(4, search->height() / 2));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_1")->isChecked());
    // No popup or dialog opened, and the algorithm chosen before is kept.
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
}

void tst_frmMain::theDropDownEntriesChooseTheAlgorithm()
{
    frmMain w;
    // searchEntry finds a drop-down entry by its data key.
    searchEntry(w, "depth")->trigger();
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_1")->isChecked());
    QVERIFY(!menuItem(w, "mnuRunAlgorithmType_0")->isChecked());
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    searchEntry(w, "breadth")->trigger();
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_0")->isChecked());
    QVERIFY(!menuItem(w, "mnuRunAlgorithmType_1")->isChecked());
    QCOMPARE(w.maze->SrchAlgorithm(), srchBreadth);
}

void tst_frmMain::theDropDownOpensAndChooses()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QToolButton* search = searchButton(w);
    QStringList shown;
    ModalScript script;
    // This step's handler runs once a popup menu is active, since the drop-down is not a dialog
    // class the script could wait for.
    script.step([](QWidget*) { return QApplication::activePopupWidget() != nullptr; },
                [&shown](QWidget*) {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    for (const QAction* entry : menu->actions())
                        shown << entry->text();
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(menu->actions().first()).center());
                });
    // The arrow at the right end of the button opens the menu.
    QTest::mouseClick(search, Qt::LeftButton, Qt::NoModifier, QPoint(search->width() - 3, search->height() / 2));
    // Waits, processing events, until the script's step has run.
    QTRY_VERIFY(script.finished());
    QCOMPARE(shown, QStringList({"Depth First", "Breadth First"}));
    // The window starts on breadth-first, so srchDepth proves the clicked entry took effect.
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_1")->isChecked());
}

void tst_frmMain::shortcutsReachTheirCommands()
{
    frmMain w;
    w.maze->setPointWall(1, 1);
    w.Draw_Maze();
    w.show();
    // Shortcuts reach only an active window, so this waits for activation rather than exposure.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeEntry);
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeExit);
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeBlank);
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(w.maze->SrchAlgorithm(), srchBreadth);
    // Ctrl+C is Clear here, not copy.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w.maze->getPoint(1, 1), cellBlank);
}

void tst_frmMain::enableDrawSwitchesExactlyItsList()
{
    frmMain w;
    w.EnableDraw(false);
    for (const QString& name : switchedItems)
        QVERIFY2(!menuItem(w, name)->isEnabled(), qPrintable(name));
    for (const QString& key : switchedButtons)
        QVERIFY2(!toolbarButton(w, key)->isEnabled(), qPrintable(key));
    for (const QString& name : untouchedItems)
        QVERIFY2(menuItem(w, name)->isEnabled(), qPrintable(name));
    for (const QString& key : untouchedButtons)
        QVERIFY2(toolbarButton(w, key)->isEnabled(), qPrintable(key));
    QVERIFY(searchButton(w)->isEnabled());
    // No mark and no pressed button moves.
    QVERIFY(toolbarButton(w, "block")->isChecked());
    QVERIFY(toolbarButton(w, "stop")->isChecked());
    // The exclusive marks stay as they were: block and stop pressed, Breadth First checked.
    QVERIFY(menuItem(w, "mnuRunAlgorithmType_0")->isChecked());

    w.EnableDraw(true);
    for (const QString& name : switchedItems)
        QVERIFY2(menuItem(w, name)->isEnabled(), qPrintable(name));
    for (const QString& key : switchedButtons)
        QVERIFY2(toolbarButton(w, key)->isEnabled(), qPrintable(key));
}

void tst_frmMain::enableDrawTwiceFalseThenTrueRestoresTheMode()
{
    frmMain w;
    menuItem(w, "mnuDrawElements_2")->trigger();
    w.EnableDraw(false);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeNone);
    // The first disable saves exit as the mode to restore and sets modeNone.
    QCOMPARE(frmMainTestAccess::savedDrawMode(w), modeExit);
    w.EnableDraw(false);
    // A second disable does not save modeNone over exit.
    QCOMPARE(frmMainTestAccess::savedDrawMode(w), modeExit);
    w.EnableDraw(true);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeExit);
    // Enabling restores exit, and its menu mark is still checked.
    QVERIFY(menuItem(w, "mnuDrawElements_2")->isChecked());
}

void tst_frmMain::enableDrawTrueWhileEnabledChangesNothing()
{
    frmMain w;
    menuItem(w, "mnuDrawElements_3")->trigger();
    w.EnableDraw(true);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeBlank);
    // Enabling while already enabled saves nothing; the saved mode stays 0 and the mode stays
    // Erase.
    QCOMPARE(frmMainTestAccess::savedDrawMode(w), std::int16_t(0));
}

void tst_frmMain::disabledShortcutsDoNothing()
{
    frmMain w;
    w.maze->setPointWall(1, 1);
    w.Draw_Maze();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.EnableDraw(false);
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeNone);
    // Ctrl+T and Ctrl+C reach disabled items, so the mode stays modeNone and the wall stays.
    QCOMPARE(w.maze->getPoint(1, 1), cellWall);
    // The Algorithm menu stays usable.
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    w.EnableDraw(true);
    // Re-enabling brings back the wall mode the window started with.
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
}

void tst_frmMain::helpOpensLegendAndAbout()
{
    frmMain w;
    // The legend shows the colours that the window holds when it opens.
    w.EntryClr = 0x000011;
    w.ExitClr = 0x000022;
    w.WallClr = 0x000033;
    w.BlankClr = 0x000044;
    w.PathClr = 0x000055;
    w.VisitedClr = 0x000066;
    QStringList seen;
    QList<QColor> swatches;
    ModalScript script;
    script.on<frmLegend>([&](frmLegend* d) {
        seen << d->objectName();
        for (const QFrame* swatch : d->picLegend)
            swatches << swatch->palette().color(QPalette::Window);
        // Space closes each dialog so the next trigger can run.
        QTest::keyClick(d, Qt::Key_Space);
    });
    script.on<frmAbout>([&seen](frmAbout* d) {
        seen << d->objectName();
        QTest::keyClick(d, Qt::Key_Space);
    });
    menuItem(w, "mnuHelpLegend")->trigger();
    menuItem(w, "mnuHelpAbout")->trigger();
    QVERIFY(script.finished());
    // Each dialog is modal, so the About trigger runs only after the Legend closes.
    QCOMPARE(seen, QStringList({"frmLegend", "frmAbout"}));
    QCOMPARE(swatches, QList<QColor>({painted(0x000011), painted(0x000022), painted(0x000033), painted(0x000044),
                                      painted(0x000055), painted(0x000066)}));
}

// The program's event loop ends with the window; a safety timer ends a loop
// that Exit failed to end, with another code.
void tst_frmMain::exitEndsTheProgram()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Posted with a zero delay so Exit is triggered only once exec below is running.
    QTimer::singleShot(0, &w, [&w] { menuItem(w, "mnuFileExit")->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    // Exit also leaves the window hidden.
    QVERIFY(!w.isVisible());
}

void tst_frmMain::theCloseBoxEndsTheProgram()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The close box is sent the same way, from inside the running loop.
    QTimer::singleShot(0, &w, [&w] { DialogTest::closeByCloseBox(&w); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    // The close box too leaves the window hidden and the loop ended with code 0.
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"

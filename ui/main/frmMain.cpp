/*
 * Builds and runs the main window: the constructor lays out menus, a toolbar and the maze picture
 * at fixed sizes, and wires each menu item, toolbar button and mouse signal to a handler of this
 * class. Toolbar buttons carry a text key that Toolbar1_ButtonClick and Toolbar1_ButtonMenuClick
 * turn into calls to the same handlers the menus use, by index. The shared maze object holds the
 * cells, the entry and the exit; MeshGeometry turns a row and column into pixel boxes, and
 * PictureBox paints them. Editing by mouse changes the model and paints the cell in one step, as
 * drawMode decides; EnableDraw sets that mode aside and brings it back.
 */
#include "frmMain.h"

#include "MazeResources.h"
#include "PictureBox.h"
#include "frmAbout.h"
#include "frmLegend.h"
#include "frmSplash.h"
#include "toQColor.h"
#include "twips.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

// The fill of the empty grid is always white, whatever BlankClr holds.
constexpr std::uint32_t gridFill = 0xFFFFFF;

// An empty key sequence, the default, leaves the item without a shortcut; the object name is what
// later code may look the item up by.
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = QKeySequence())
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

QAction* addMenuSeparator(QMenu* menu, const QString& name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

// The submenu and the action that shows it in its parent menu get the same object name.
QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& caption)
{
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(name);
    submenu->menuAction()->setObjectName(name);
    return submenu;
}

QMenu* addTopMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// The maze exists from the start, so the handlers below can use it even if Form_Load never runs.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , maze(std::make_shared<objMaze>())
{
    initMazeResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zelvo Maze"));
    setWindowIcon(QIcon(QStringLiteral(":/maze-icon.png")));
    // A fixed single border: a minimise button and a close box, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The menus come before the controls; createControls builds the toolbar, whose handlers reach
    // menu actions that must already exist.
    createMenus();
    createControls();
    // The fixed size is taken at once, not at the first showing: the start-up
    // windows, which come first, are placed by this window's geometry.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    // Centring comes after the layout is activated, so width() and height() already hold the fixed
    // size and not a default one.
    centreOnScreen();
}

frmMain::~frmMain() = default;

// ---------------------------------------------------------------- the window

void frmMain::createControls()
{
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("innerArea"));
    // Every size and position of the controls is given in twips and passed through twipsToPixels,
    // so the layout keeps its proportions across display settings.
    inner->setFixedSize(twipsToPixels(10695), twipsToPixels(8565));
    setCentralWidget(inner);

    // The toolbar is a plain child of the inner area placed by setGeometry, not a toolbar area of
    // the main window, so it stays at the top edge and cannot be moved or docked.
    Toolbar1 = new QToolBar(inner);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(0, 0, twipsToPixels(10695), twipsToPixels(360));
    createToolbar();

    picMaze = new PictureBox(inner);
    picMaze->setObjectName(QStringLiteral("picMaze"));
    // The picture starts 360 twips down, right under the toolbar's 360-twip height, so the two
    // never overlap.
    picMaze->setGeometry(twipsToPixels(120), twipsToPixels(360), twipsToPixels(10455), twipsToPixels(8055));
    connect(picMaze, &PictureBox::mouseDown, this, &frmMain::picMaze_MouseDown);
    connect(picMaze, &PictureBox::mouseMove, this, &frmMain::picMaze_MouseMove);
}

void frmMain::createMenus()
{
    createFileMenu();
    createDrawMenu();
    createRunMenu();
    createPointTypeMenu();
    createHelpMenu();
}

void frmMain::createFileMenu()
{
    mnuFile = addTopMenu(menuBar(), QStringLiteral("mnuFile"), QStringLiteral("File"));
    mnuFileNew = addMenuItem(mnuFile, QStringLiteral("mnuFileNew"), QStringLiteral("&New..."),
                             QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = addMenuItem(mnuFile, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."),
                              QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = addMenuItem(mnuFile, QStringLiteral("mnuFileSave"), QStringLiteral("&Save..."),
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileImport = addMenuItem(mnuFile, QStringLiteral("mnuFileImport"), QStringLiteral("&Import"),
                                QKeySequence(Qt::CTRL | Qt::Key_I));
    addMenuSeparator(mnuFile, QStringLiteral("mnuSep1"));
    mnuFileExit = addMenuItem(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("&Exit"));

    connect(mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileImport, &QAction::triggered, this, &frmMain::mnuFileImport_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
}

void frmMain::createDrawMenu()
{
    mnuFileDraw = addTopMenu(menuBar(), QStringLiteral("mnuFileDraw"), QStringLiteral("&Draw"));
    // The table is indexed by the same number as mnuDrawElements and as the Index that
    // mnuDrawElements_Click receives: a null caption makes the separator at index 4, and Clear
    // stays at index 5.
    const struct {
        const char* caption;
        QKeyCombination shortcut;
    } items[] = {
        {"Draw &Wall", Qt::CTRL | Qt::Key_W},
        {"Draw E&ntry Point", Qt::CTRL | Qt::Key_T},
        {"Draw E&xit Point", Qt::CTRL | Qt::Key_X},
        {"&Erase", Qt::CTRL | Qt::Key_E},
        {nullptr, {}},
        {"&Clear", Qt::CTRL | Qt::Key_C},
    };
    // The loop runs over the array of actions, so the table must hold at least as many rows as
    // mnuDrawElements has slots.
    for (std::size_t i = 0; i < mnuDrawElements.size(); ++i) {
        const QString name = QStringLiteral("mnuDrawElements_%1").arg(i);
        if (!items[i].caption) {
            mnuDrawElements[i] = addMenuSeparator(mnuFileDraw, name);
            continue;
        }
        QAction* item = addMenuItem(mnuFileDraw, name, QString::fromLatin1(items[i].caption),
                                    QKeySequence(items[i].shortcut));
        // The four draw modes carry the check mark; the handler alone moves it.
        item->setCheckable(i < 4);
        const auto index = static_cast<std::int16_t>(i);
        // The index is captured by value; each item calls the shared handler with its own number.
        connect(item, &QAction::triggered, this, [this, index] { mnuDrawElements_Click(index); });
        mnuDrawElements[i] = item;
    }
}

void frmMain::createRunMenu()
{
    mnuRun = addTopMenu(menuBar(), QStringLiteral("mnuRun"), QStringLiteral("&Run"));

    mnuRunAlgorithm = addSubmenu(mnuRun, QStringLiteral("mnuRunAlgorithm"), QStringLiteral("&Algorithm"));
    const struct {
        const char* caption;
        QKeyCombination shortcut;
    } algorithms[] = {
        {"&Breadth First", Qt::CTRL | Qt::Key_B},
        {"&Depth First", Qt::CTRL | Qt::Key_D},
    };
    // Index 0 is Breadth First and index 1 Depth First, the order mnuRunAlgorithmType_Click
    // expects.
    for (std::size_t i = 0; i < mnuRunAlgorithmType.size(); ++i) {
        QAction* item = addMenuItem(mnuRunAlgorithm, QStringLiteral("mnuRunAlgorithmType_%1").arg(i),
                                    QString::fromLatin1(algorithms[i].caption), QKeySequence(algorithms[i].shortcut));
        // These two items are in no action group; mnuRunAlgorithmType_Click sets both check marks
        // itself.
        item->setCheckable(true);
        const auto index = static_cast<std::int16_t>(i);
        connect(item, &QAction::triggered, this, [this, index] { mnuRunAlgorithmType_Click(index); });
        mnuRunAlgorithmType[i] = item;
    }
    // Breadth First starts checked.
    mnuRunAlgorithmType[0]->setChecked(true);

    addMenuSeparator(mnuRun, QStringLiteral("mnuRunSep1"));

    mnuRunResult = addSubmenu(mnuRun, QStringLiteral("mnuRunResult"), QStringLiteral("&Result"));
    mnuRunResultRefresh = addMenuItem(mnuRunResult, QStringLiteral("mnuRunResultRefresh"), QStringLiteral("&Refresh"),
                                      QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuRunPath = addMenuItem(mnuRunResult, QStringLiteral("mnuRunPath"), QStringLiteral("Show &Path"),
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    addMenuSeparator(mnuRunResult, QStringLiteral("mnuRunResultSep1"));
    connect(mnuRunResultRefresh, &QAction::triggered, this, &frmMain::mnuRunResultRefresh_Click);
    connect(mnuRunPath, &QAction::triggered, this, &frmMain::mnuRunPath_Click);

    mnuRunAnimate = addSubmenu(mnuRunResult, QStringLiteral("mnuRunAnimate"), QStringLiteral("&Animate"));
    // The shortcut is a whole QKeySequence here, since the items without a shortcut need an empty
    // one rather than a key combination.
    const struct {
        const char* caption;
        QKeySequence shortcut;
    } animateItems[] = {
        {"&Start", QKeySequence(Qt::Key_F5)},
        {"&Pause", QKeySequence(Qt::Key_F6)},
        {"S&top", QKeySequence(Qt::Key_F7)},
        {nullptr, QKeySequence()},
        {"Set &Animation Delay...", QKeySequence()},
    };
    // As in the Draw menu, the separator keeps its slot (index 3), so Set Animation Delay is index
    // 4 and Start, Pause and Stop are 0 to 2 for both menu and toolbar.
    for (std::size_t i = 0; i < mnuRunAnimateElements.size(); ++i) {
        const QString name = QStringLiteral("mnuRunAnimateElements_%1").arg(i);
        if (!animateItems[i].caption) {
            mnuRunAnimateElements[i] = addMenuSeparator(mnuRunAnimate, name);
            continue;
        }
        QAction* item = addMenuItem(mnuRunAnimate, name, QString::fromLatin1(animateItems[i].caption),
                                    animateItems[i].shortcut);
        const auto index = static_cast<std::int16_t>(i);
        connect(item, &QAction::triggered, this, [this, index] { mnuRunAnimateElements_Click(index); });
        mnuRunAnimateElements[i] = item;
    }

    addMenuSeparator(mnuRun, QStringLiteral("mnuRunSep2"));
    mnuRunSolve = addMenuItem(mnuRun, QStringLiteral("mnuRunSolve"), QStringLiteral("&Solve"),
                              QKeySequence(Qt::Key_F8));
    connect(mnuRunSolve, &QAction::triggered, this, &frmMain::mnuRunSolve_Click);
}

// A menu that is never shown; its two items have no command.
void frmMain::createPointTypeMenu()
{
    // The menu gets no caption, and hiding its menu action keeps it out of the menu bar.
    MenuPointType = addTopMenu(menuBar(), QStringLiteral("MenuPointType"), QString());
    MenuPointType->menuAction()->setVisible(false);
    mnuPointTypeEntry = addMenuItem(MenuPointType, QStringLiteral("mnuPointTypeEntry"), QStringLiteral("Entry Point"));
    mnuPointTypeExit = addMenuItem(MenuPointType, QStringLiteral("mnuPointTypeExit"), QStringLiteral("Exit Point"));
}

void frmMain::createHelpMenu()
{
    mnuHelp = addTopMenu(menuBar(), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuHelpLegend = addMenuItem(mnuHelp, QStringLiteral("mnuHelpLegend"), QStringLiteral("&Legend"));
    addMenuSeparator(mnuHelp, QStringLiteral("mnuHelpSep1"));
    mnuHelpAbout = addMenuItem(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About..."));
    connect(mnuHelpLegend, &QAction::triggered, this, &frmMain::mnuHelpLegend_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
}

void frmMain::createToolbar()
{
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // Icons are drawn at 16 by 16 pixels, without text beside them.
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setContentsMargins(0, 0, 0, 0);

    tbNew = addToolbarButton(QStringLiteral("new"), QStringLiteral("New maze file"), QStringLiteral("01-new"));
    tbOpen = addToolbarButton(QStringLiteral("open"), QStringLiteral("Open existing maze file"),
                              QStringLiteral("02-open"));
    tbSave = addToolbarButton(QStringLiteral("save"), QStringLiteral("Save existing file"), QStringLiteral("03-save"));
    Toolbar1->addSeparator();

    // Exactly one button of a group is pressed; the toolbar keeps that state
    // itself and the menus never touch it.
    auto* drawGroup = new QActionGroup(this);
    drawGroup->setObjectName(QStringLiteral("drawGroup"));
    tbBlock = addToolbarButton(QStringLiteral("block"), QStringLiteral("Draw blocks"), QStringLiteral("04-block"));
    tbBlank = addToolbarButton(QStringLiteral("blank"), QStringLiteral("Erase blocks"), QStringLiteral("05-blank"));
    tbEntry = addToolbarButton(QStringLiteral("entry"), QStringLiteral("Set entry point"), QStringLiteral("06-entry"));
    tbExit = addToolbarButton(QStringLiteral("exit"), QStringLiteral("Set exit point"), QStringLiteral("07-exit"));
    for (QAction* button : {tbBlock, tbBlank, tbEntry, tbExit}) {
        button->setCheckable(true);
        drawGroup->addAction(button);
    }
    // Block starts pressed, the button for modeWall, the draw mode a new window holds.
    tbBlock->setChecked(true);
    Toolbar1->addSeparator();

    createSearchButton();
    Toolbar1->addSeparator();

    tbSolve = addToolbarButton(QStringLiteral("solve"), QStringLiteral("Solve the maze"), QStringLiteral("09-solve"));
    Toolbar1->addSeparator();

    auto* animateGroup = new QActionGroup(this);
    animateGroup->setObjectName(QStringLiteral("animateGroup"));
    // The animation buttons are kept in no member; they are reached only through their group and
    // the key in their data.
    QAction* animate = addToolbarButton(QStringLiteral("animate"), QStringLiteral("Animate solution"),
                                        QStringLiteral("10-animate"));
    QAction* pause = addToolbarButton(QStringLiteral("pause"), QStringLiteral("Pause animation"),
                                      QStringLiteral("11-pause"));
    QAction* stop = addToolbarButton(QStringLiteral("stop"), QStringLiteral("Stop animation"), QStringLiteral("12-stop"));
    for (QAction* button : {animate, pause, stop}) {
        button->setCheckable(true);
        animateGroup->addAction(button);
    }
    // Stop starts pressed, as no animation runs at start-up.
    stop->setChecked(true);

    // Every action of the toolbar reports here, and only its data key is passed on; a key that
    // Toolbar1_ButtonClick does not list does nothing.
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* button) { Toolbar1_ButtonClick(button->data().toString()); });
}

// The button's key travels in its data; the handlers route by the key alone.
QAction* frmMain::addToolbarButton(const QString& key, const QString& tooltip, const QString& picture)
{
    // The tooltip is also the action's text; with icon-only buttons it shows only as the tooltip.
    auto* button = new QAction(QIcon(QStringLiteral(":/toolbar/%1.png").arg(picture)), tooltip, this);
    button->setToolTip(tooltip);
    button->setData(key);
    Toolbar1->addAction(button);
    return button;
}

void frmMain::createSearchButton()
{
    tbSearch = new QToolButton(Toolbar1);
    tbSearch->setIcon(QIcon(QStringLiteral(":/toolbar/08-search.png")));
    tbSearch->setToolTip(QStringLiteral("Select search algorithm"));
    tbSearch->setAutoRaise(true);
    // With this mode, a click on the button's body emits clicked, and only its arrow opens the
    // menu.
    tbSearch->setPopupMode(QToolButton::MenuButtonPopup);

    auto* searchMenu = new QMenu(tbSearch);
    searchMenu->setObjectName(QStringLiteral("searchMenu"));
    // Depth comes first here, the reverse of the Run menu, which does no harm because each entry
    // is routed by its data key and not by its place.
    QAction* depth = searchMenu->addAction(QStringLiteral("Depth First"));
    depth->setData(QStringLiteral("depth"));
    QAction* breadth = searchMenu->addAction(QStringLiteral("Breadth First"));
    breadth->setData(QStringLiteral("breadth"));
    tbSearch->setMenu(searchMenu);

    // A widget in a toolbar is held by an action of its own; its data gets the key like the other
    // buttons.
    QAction* holder = Toolbar1->addWidget(tbSearch);
    holder->setData(QStringLiteral("search"));
    tbSearch->setObjectName(QStringLiteral("search"));

    // The body of the button sends the key "search", which Toolbar1_ButtonClick matches to no
    // command; only the entries of its menu choose an algorithm.
    connect(tbSearch, &QToolButton::clicked, this, [this] { Toolbar1_ButtonClick(QStringLiteral("search")); });
    connect(searchMenu, &QMenu::triggered, this,
            [this](QAction* entry) { Toolbar1_ButtonMenuClick(entry->data().toString()); });
}

void frmMain::centreOnScreen()
{
    // Before the window is placed on a screen there may be none, and then the window stays where
    // it is.
    const QScreen* where = screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    // For example, an available area of 1920 by 1040 at (0, 0) and a window of 720 by 620 give a
    // move to (600, 210).
    move(available.x() + (available.width() - width()) / 2, available.y() + (available.height() - height()) / 2);
}

// ------------------------------------------------------------------ start-up

void frmMain::Form_Load()
{
    {
        // The splash window lives in its own block, so it is destroyed once exec returns and
        // before the maze is set up.
        frmSplash splash(this);
        splash.exec();
    }
    drawMode = modeWall;
    // This is the only place that checks a Draw menu item without a click.
    mnuDrawElements[0]->setChecked(true);
    // Any maze made since construction is replaced by an empty one; the colours and delay below
    // repeat the members' defaults.
    maze = std::make_shared<objMaze>();
    BlankClr = 0xFFFFFF;
    WallClr = 0x0000FF;
    PathClr = 0xFFFF00;
    EntryClr = 0xFF0000;
    ExitClr = 0x00FF00;
    VisitedClr = 0xFF00FF;
    AnimationDelay = 200;
    // Start-up ends by offering the New Maze dialog; a Cancel there leaves no grid drawn.
    mnuFileNew_Click();
}

// Closing the main window ends the program, with every other window of it,
// shown or hidden.
void frmMain::closeEvent(QCloseEvent* event)
{
    // The base class decides whether the close is accepted; only an accepted close marks the
    // window as closed and ends the event loop.
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        windowClosed = true;
        QCoreApplication::quit();
    }
}

// ------------------------------------------------------------------ commands

void frmMain::mnuFileNew_Click()
{
    // The dialog is a member, so mazeChanged and mazeNew can still be read after its window has
    // closed.
    newMazeDialog.Show(this);
    if (!newMazeDialog.mazeChanged)
        return;
    maze = newMazeDialog.mazeNew;
    // The grid is drawn for the new maze's own size; any old walls are not painted, as the new
    // mesh is empty.
    Draw_Mesh(maze->Rows(), maze->Columns());
}

void frmMain::mnuFileExit_Click()
{
    close();
}

void frmMain::mnuDrawElements_Click(std::int16_t Index)
{
    // Index 4 is the separator; nothing but 0 to 3 and 5 reaches here.
    if (Index >= 0 && Index <= 3) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (mnuDrawElements[i]->isChecked())
                mnuDrawElements[i]->setChecked(false);
        }
        mnuDrawElements[static_cast<std::size_t>(Index)]->setChecked(true);
    }
    // Menu index and mode value differ: index 1 (Entry) gives modeEntry, which is 2, and index 3
    // (Erase) gives modeBlank, which is 1.
    switch (Index) {
    case 0:
        drawMode = modeWall;
        break;
    case 1:
        drawMode = modeEntry;
        break;
    case 2:
        drawMode = modeExit;
        break;
    case 3:
        drawMode = modeBlank;
        break;
    case 5:
        // Clear changes neither the check marks nor the draw mode.
        Clear_Maze();
        break;
    default:
        break;
    }
}

void frmMain::mnuRunAlgorithmType_Click(std::int16_t Index)
{
    // Both marks are set by hand, because the two items are in no exclusive group; other indexes
    // change nothing.
    switch (Index) {
    case 0:
        mnuRunAlgorithmType[0]->setChecked(true);
        mnuRunAlgorithmType[1]->setChecked(false);
        maze->setSrchAlgorithm(srchBreadth);
        break;
    case 1:
        mnuRunAlgorithmType[1]->setChecked(true);
        mnuRunAlgorithmType[0]->setChecked(false);
        maze->setSrchAlgorithm(srchDepth);
        break;
    default:
        break;
    }
}

void frmMain::mnuHelpLegend_Click()
{
    // The legend gets a copy of the current colours, taken when it opens.
    frmLegend legend({.EntryClr = EntryClr, .ExitClr = ExitClr, .WallClr = WallClr, .BlankClr = BlankClr,
                      .PathClr = PathClr, .VisitedClr = VisitedClr},
                     this);
    legend.exec();
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::Toolbar1_ButtonClick(const QString& Key)
{
    // The keys map onto the Draw menu by index, not by mode: "blank" is index 3 and "entry" is
    // index 1.
    if (Key == QLatin1String("new"))
        mnuFileNew_Click();
    else if (Key == QLatin1String("open"))
        mnuFileOpen_Click();
    else if (Key == QLatin1String("save"))
        mnuFileSave_Click();
    else if (Key == QLatin1String("block"))
        mnuDrawElements_Click(0);
    else if (Key == QLatin1String("blank"))
        mnuDrawElements_Click(3);
    else if (Key == QLatin1String("entry"))
        mnuDrawElements_Click(1);
    else if (Key == QLatin1String("exit"))
        mnuDrawElements_Click(2);
    else if (Key == QLatin1String("solve"))
        mnuRunSolve_Click();
    else if (Key == QLatin1String("animate"))
        mnuRunAnimateElements_Click(0);
    else if (Key == QLatin1String("pause"))
        mnuRunAnimateElements_Click(1);
    else if (Key == QLatin1String("stop"))
        mnuRunAnimateElements_Click(2);
}

void frmMain::Toolbar1_ButtonMenuClick(const QString& Key)
{
    if (Key == QLatin1String("breadth"))
        mnuRunAlgorithmType_Click(0);
    else if (Key == QLatin1String("depth"))
        mnuRunAlgorithmType_Click(1);
}

void frmMain::EnableDraw(const bool& enable)
{
    // Item 0 of the Draw menu stands for the whole set; an early return makes a second call with
    // the same value harmless. Without it, disabling twice would save modeNone over the saved
    // mode, and enabling would leave no mode.
    if (mnuDrawElements[0]->isEnabled() == enable)
        return;
    // Exit, the Help menu, the algorithm choices, the search button and the animation items are
    // not in this list and keep their state.
    for (QAction* item : {mnuDrawElements[0], mnuDrawElements[1], mnuDrawElements[2], mnuDrawElements[3],
                          mnuDrawElements[5], tbBlock, tbEntry, tbExit, tbBlank, mnuRunSolve, tbSolve,
                          mnuRunResultRefresh, mnuRunPath, mnuFileNew, tbNew, mnuFileOpen, tbOpen, mnuFileSave,
                          tbSave, mnuFileImport}) {
        item->setEnabled(enable);
    }
    if (enable) {
        drawMode = savedDrawMode;
    } else {
        // For example, with modeEntry (2) active, disabling saves 2 and sets drawMode to modeNone
        // (-1), so mouse presses do nothing; enabling restores 2.
        savedDrawMode = drawMode;
        drawMode = modeNone;
    }
}

// ------------------------------------------------------------------ the maze view

void frmMain::Draw_Mesh(std::int16_t Rows, std::int16_t Columns)
{
    const QSize area = picMaze->drawingSize();
    // The mesh gets the drawing area, the maze's size and the size asked for; every later cell box
    // comes from this computation.
    mesh.compute(area.width(), area.height(), maze->Rows(), maze->Columns(), Rows, Columns);
    picMaze->clear();
    // Each cell is filled and then framed before the next; a later cell's frame
    // draws again the line that its fill covered, so every line stays visible.
    const QColor fill = toQColor(gridFill);
    for (int i = 0; i < Rows; ++i) {
        for (int j = 0; j < Columns; ++j) {
            const PixelBox cell = mesh.cellFrame(i, j);
            // Each cell is painted with the fixed grid fill, not BlankClr.
            picMaze->fillBox(cell.left, cell.top, cell.right, cell.bottom, fill);
            picMaze->frameBox(cell.left, cell.top, cell.right, cell.bottom);
        }
    }
}

// The first argument is the row and the second the column, so callers pass Y before X.
void frmMain::Fill_Square(std::int16_t Rows, std::int16_t Columns, const std::uint32_t& color)
{
    // Only a cell of the grid on view is painted: before the first grid (a
    // start-up New left with Cancel) there is none, and the path and visited
    // cells that a smaller New keeps may lie outside it.
    if (!mesh.holdsCell(Rows, Columns))
        return;
    // Only the interior is filled, so the grid lines around the cell stay.
    const PixelBox inside = mesh.cellInterior(Rows, Columns);
    picMaze->fillBox(inside.left, inside.top, inside.right, inside.bottom, toQColor(color));
}

void frmMain::Draw_Maze()
{
    Draw_Mesh(maze->Rows(), maze->Columns());
    const int rows = maze->Rows();
    const int columns = maze->Columns();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // getPoint takes the column first, Fill_Square the row first; the loop swaps them on
            // purpose.
            if (maze->getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                Fill_Square(static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), WallClr);
        }
    }
    // Entry and exit are painted after the walls, so their colours show on top.
    if (const auto entry = maze->entryPoint())
        Fill_Square(entry->Y(), entry->X(), EntryClr);
    if (const auto exit = maze->exitPoint())
        Fill_Square(exit->Y(), exit->X(), ExitClr);
}

void frmMain::Draw_Path()
{
    const auto entry = maze->entryPoint();
    const auto exit = maze->exitPoint();
    // Without an entry or an exit no path is painted.
    if (!entry || !exit)
        return;
    // The last order counted by getPathSize is not painted: with a size of 5, orders 0 to 3 are.
    for (int Order = 0; Order <= maze->getPathSize() - 2; ++Order) {
        const auto p = maze->path(Order);
        // Null points and the two end cells are skipped, so the entry and exit keep their own
        // colours.
        if (!p || p->equals(entry) || p->equals(exit))
            continue;
        Fill_Square(p->Y(), p->X(), PathClr);
    }
}

void frmMain::Clear_Maze()
{
    const int rows = maze->Rows();
    const int columns = maze->Columns();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            maze->setPointBlnk(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            // The cells are painted with BlankClr, while a new grid uses the fixed white fill.
            Fill_Square(static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), BlankClr);
        }
    }
    // The end points go only after the loop; their cells were already painted blank by it.
    maze->setEntryPoint(nullptr);
    maze->setExitPoint(nullptr);
}

// ------------------------------------------------------------------ editing by mouse

void frmMain::picMaze_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    // A fresh point is made on each press, before any check, so a point already given to the maze
    // as entry or exit is never changed by a later click.
    clickPoint = std::make_shared<Point>();
    // Only button 1, the left button, draws; no press draws while EnableDraw has set the mode to
    // modeNone.
    if (Button != 1 || drawMode == modeNone)
        return;
    int row = 0;
    int column = 0;
    // A position outside the grid, as the mesh judges it, gives no cell and does nothing.
    if (!mesh.cellAt(X, Y, row, column))
        return;
    // Right of or below the grid, yet inside the limits of the click test.
    if (row >= maze->Rows() || column >= maze->Columns())
        return;
    const auto x = static_cast<std::uint8_t>(column);
    const auto y = static_cast<std::uint8_t>(row);
    switch (drawMode) {
    case modeWall:
        placeWall(x, y);
        break;
    case modeBlank:
        eraseCell(x, y);
        break;
    case modeEntry:
        placeEndPoint(x, y, true);
        break;
    case modeExit:
        placeEndPoint(x, y, false);
        break;
    default:
        break;
    }
}

// A move with the left button alone held acts as a press at that position.
void frmMain::picMaze_MouseMove(int Button, int Shift, double X, double Y)
{
    // Dragging thus draws or erases along every cell the pointer crosses, and each move makes a
    // new click point.
    picMaze_MouseDown(Button, Shift, X, Y);
}

bool frmMain::entryLiesOn(int column, int row) const
{
    const auto entry = maze->entryPoint();
    // With no entry set this is false; the point's X is the column and Y the row.
    return entry && entry->Y() == row && entry->X() == column;
}

bool frmMain::exitLiesOn(int column, int row) const
{
    const auto exit = maze->exitPoint();
    return exit && exit->Y() == row && exit->X() == column;
}

void frmMain::placeWall(std::uint8_t column, std::uint8_t row)
{
    // A wall never covers an end point; the click is ignored there.
    if (entryLiesOn(column, row) || exitLiesOn(column, row))
        return;
    // The cell is painted before the model changes, so both always agree after the call.
    Fill_Square(row, column, WallClr);
    maze->setPointWall(column, row);
}

void frmMain::eraseCell(std::uint8_t column, std::uint8_t row)
{
    Fill_Square(row, column, BlankClr);
    maze->setPointBlnk(column, row);
    // An end point lying on the erased cell is removed; its cell needs no other paint, as it is
    // already blank.
    if (entryLiesOn(column, row))
        maze->setEntryPoint(nullptr);
    if (exitLiesOn(column, row))
        maze->setExitPoint(nullptr);
}

// The entry and the exit follow the same rules with their roles exchanged.
void frmMain::placeEndPoint(std::uint8_t column, std::uint8_t row, bool entry)
{
    const bool otherLiesOn = entry ? exitLiesOn(column, row) : entryLiesOn(column, row);
    // An end point goes neither on a wall nor on the other end point.
    if (maze->getPoint(column, row) == cellWall || otherLiesOn)
        return;
    // The former cell of the same end point is painted blank; the model needs no change there, as
    // an end point lies only on a cell that is not a wall.
    if (const auto former = entry ? maze->entryPoint() : maze->exitPoint())
        Fill_Square(former->Y(), former->X(), BlankClr);
    // For example, with the entry at column 2, row 3, a click in entry mode on column 5, row 1
    // paints (2, 3) blank, stores (5, 1) and paints it EntryClr. A click on the entry's own cell
    // blanks it and paints it again.
    clickPoint->setX(column);
    clickPoint->setY(row);
    clickPoint->setZ(cellBlank);
    if (entry) {
        maze->setEntryPoint(clickPoint);
        Fill_Square(clickPoint->Y(), clickPoint->X(), EntryClr);
        // The maze is told the end point was moved by hand.
        maze->setEntryPointChanged(true);
    } else {
        maze->setExitPoint(clickPoint);
        Fill_Square(clickPoint->Y(), clickPoint->X(), ExitClr);
        maze->setExitPointChanged(true);
    }
}

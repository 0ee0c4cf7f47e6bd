#pragma once

#include "FolderLock.h"
#include "MeshGeometry.h"
#include "SolveRetry.h"
#include "SolverProcess.h"
#include "frmNew.h"
#include "objMaze.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class PictureBox;
class frmAnimationDelay;
class QAction;
class QActionGroup;
class QCloseEvent;
class frmAlgorithm;
class QMenu;
class QToolBar;
class QToolButton;

// Draw modes, the values of frmMain's drawMode: what a left click on a cell does.
inline constexpr std::int16_t modeWall = 0;
inline constexpr std::int16_t modeBlank = 1;
inline constexpr std::int16_t modeEntry = 2;
inline constexpr std::int16_t modeExit = 3;
inline constexpr std::int16_t modeNone = -1;

// The program's main window: the maze view, the menus and the toolbar.
//
// Form_Load() is the start-up that runs before the window is first shown. The
// members already hold the values that it sets, so a window that never runs it
// is usable too (it starts without a check mark in the Draw menu and without
// the start-up windows).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void Form_Load();

    // --- read by the other windows ---
    std::shared_ptr<objMaze> maze;
    std::int16_t AnimationDelay = 200;
    // Colours: red in the low byte, then green, then blue.
    std::uint32_t BlankClr = 0xFFFFFF;
    std::uint32_t WallClr = 0x0000FF;
    std::uint32_t PathClr = 0xFFFF00;
    std::uint32_t EntryClr = 0xFF0000;
    std::uint32_t ExitClr = 0x00FF00;
    std::uint32_t VisitedClr = 0xFF00FF;

    // --- the maze view ---
    void Draw_Mesh(std::int16_t Rows, std::int16_t Columns);
    void Fill_Square(std::int16_t Rows, std::int16_t Columns, const std::uint32_t& color);
    void Draw_Maze();
    void Draw_Path();
    void Clear_Maze();

    // Switches the editing and file commands off (false) or back on (true),
    // keeping the draw mode aside meanwhile.
    void EnableDraw(const bool& enable);

    // --- animation (frmMain_animate.cpp) ---
    void Draw_Visited();

    // What the user is told when a solve fails: a sentence that names what
    // failed, and under it what more is known: the system's or the reader's
    // words, or the last lines that the solver said.
    struct SolveFailure {
        QString sentence;
        QString details;
        QString solverSaid {};
    };

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class frmMainTestAccess;

    // --- building the window ---
    void createControls();
    void createMenus();
    void createFileMenu();
    void createDrawMenu();
    void createRunMenu();
    void createPointTypeMenu();
    void createHelpMenu();
    void createToolbar();
    QAction* addToolbarButton(const QString& key, const QString& tooltip, const QString& picture);
    void createSearchButton();
    void centreOnScreen();

    // --- commands of this window ---
    void mnuFileNew_Click();
    void mnuFileExit_Click();
    void mnuDrawElements_Click(std::int16_t Index);
    void mnuRunAlgorithmType_Click(std::int16_t Index);
    void mnuHelpLegend_Click();
    void mnuHelpAbout_Click();
    void Toolbar1_ButtonClick(const QString& Key);
    void Toolbar1_ButtonMenuClick(const QString& Key);

    // --- editing by mouse ---
    void picMaze_MouseDown(int Button, int Shift, double X, double Y);
    void picMaze_MouseMove(int Button, int Shift, double X, double Y);
    void placeWall(std::uint8_t column, std::uint8_t row);
    void eraseCell(std::uint8_t column, std::uint8_t row);
    void placeEndPoint(std::uint8_t column, std::uint8_t row, bool entry);
    bool entryLiesOn(int column, int row) const;
    bool exitLiesOn(int column, int row) const;

    // --- File Open, Save and Import (frmMain_file.cpp) ---
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileImport_Click();
    // No command opens the Search Algorithm dialog; it is there for whoever
    // wants to offer A*.
    void showAlgorithmDialog();
    // Made on first use and kept: OK and Cancel only hide it, and the next
    // showing offers the selection it was left with.
    frmAlgorithm* algorithmDialog = nullptr;

    // --- Solve (frmMain_solve.cpp) ---
    void mnuRunSolve_Click();
    SolveRetry::Outcome lockApplicationFolder();
    SolveRetry::Outcome writeSolverInput();
    SolveRetry::Outcome removeOldAnswer();
    SolveRetry::Outcome startSolver();
    SolveRetry::Outcome answerReady();
    void readAnswer();
    void reportSolution();
    void showSolveFailure(const SolveFailure& failure);
    void waitForSolver(std::int32_t milliseconds);
    // What the user is told when a step gives up.
    SolveFailure folderLockFailure(SolveRetry::Outcome outcome) const;
    SolveFailure solverInputFailure(SolveRetry::Outcome outcome) const;
    SolveFailure oldAnswerFailure(SolveRetry::Outcome outcome) const;
    SolveFailure solverStartFailure(SolveRetry::Outcome outcome) const;
    SolveFailure answerFailure(SolveRetry::Outcome outcome) const;
    // How long one solve keeps retrying a failing step before it gives up.
    std::int32_t solveBoundMs = 30000;
    // The solver that the last solve started.
    SolverProcess solver;
    // Held from the solver's input to the read of its answer, so that no
    // other workbench solves in the same folder meanwhile.
    FolderLock solveFolderLock;

    // --- animation, Show Path and Refresh (frmMain_animate.cpp) ---
    void mnuRunAnimateElements_Click(std::int16_t Index);
    void mnuRunPath_Click();
    void mnuRunResultRefresh_Click();
    void animateStart();
    void animatePause();
    void animateStop();
    void showAnimationDelayDialog();
    bool bAnimating = false;
    bool bStopped = false;
    int visitedIndex = 0;
    // Loaded at its first showing and then only hidden, so one instance serves
    // the whole run of the program; a child of this window, gone with it.
    frmAnimationDelay* animationDelayDialog = nullptr;
    // Set when the window has closed, which ends the program: a run that is
    // handling events at that moment paints no further cell, and a solve
    // that is waiting for the solver stops it and ends without a word.
    bool windowClosed = false;

    // --- state ---
    std::int16_t drawMode = modeWall;
    std::int16_t savedDrawMode = 0;
    MeshGeometry mesh;
    std::shared_ptr<Point> clickPoint;
    // The New Maze dialog's results outlive its window.
    frmNew newMazeDialog;

    // --- controls ---
    QToolBar* Toolbar1 = nullptr;
    PictureBox* picMaze = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuFileDraw = nullptr;
    std::array<QAction*, 6> mnuDrawElements{};
    QMenu* mnuRun = nullptr;
    QMenu* mnuRunAlgorithm = nullptr;
    std::array<QAction*, 2> mnuRunAlgorithmType{};
    QMenu* mnuRunResult = nullptr;
    QAction* mnuRunResultRefresh = nullptr;
    QAction* mnuRunPath = nullptr;
    QMenu* mnuRunAnimate = nullptr;
    std::array<QAction*, 5> mnuRunAnimateElements{};
    QAction* mnuRunSolve = nullptr;
    QMenu* MenuPointType = nullptr;
    QAction* mnuPointTypeEntry = nullptr;
    QAction* mnuPointTypeExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpLegend = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Toolbar buttons that EnableDraw switches, by key.
    QAction* tbNew = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbBlock = nullptr;
    QAction* tbBlank = nullptr;
    QAction* tbEntry = nullptr;
    QAction* tbExit = nullptr;
    QAction* tbSolve = nullptr;
    QToolButton* tbSearch = nullptr;
};

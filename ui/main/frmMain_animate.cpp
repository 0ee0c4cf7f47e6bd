#include "frmMain.h"

#include "WinApi.h"
#include "frmAnimationDelay.h"

#include <QCoreApplication>

// The animation of the visited cells, Show Path and Refresh.
//
// The animation is a loop on the user-interface thread that lets pending
// events run after every cell. The commands that run meanwhile steer it
// through bAnimating, bStopped and visitedIndex alone; a Start given during a
// run enters Draw_Visited once more from inside the running loop.

void frmMain::mnuRunAnimateElements_Click(std::int16_t Index)
{
    switch (Index) {
    case 0:
        animateStart();
        break;
    case 1:
        animatePause();
        break;
    case 2:
        animateStop();
        break;
    case 4:
        showAnimationDelayDialog();
        break;
    default:
        // Index 3 is the separator.
        break;
    }
}

void frmMain::animateStart()
{
    bAnimating = true;
    bStopped = false;
    EnableDraw(false);
    Draw_Visited();
}

// Editing stays disabled: only Stop brings the window back to idle.
void frmMain::animatePause()
{
    bAnimating = false;
    bStopped = false;
    EnableDraw(false);
    Draw_Visited();
}

void frmMain::animateStop()
{
    bStopped = true;
    bAnimating = false;
    EnableDraw(true);
    Draw_Visited();
    Draw_Maze();
}

void frmMain::showAnimationDelayDialog()
{
    if (!animationDelayDialog)
        animationDelayDialog = new frmAnimationDelay([this] { return AnimationDelay; }, this);
    animationDelayDialog->exec();
    // After the close box Delay still holds what this showing started from.
    if (animationDelayDialog->OK)
        AnimationDelay = animationDelayDialog->Delay;
}

void frmMain::mnuRunPath_Click()
{
    Draw_Maze();
    Draw_Path();
}

void frmMain::mnuRunResultRefresh_Click()
{
    mnuRunAnimateElements_Click(2);
}

void frmMain::Draw_Visited()
{
    if (bStopped) {
        visitedIndex = 0;
        return;
    }
    if (!bAnimating)
        return;
    if (maze->entryPoint() && maze->exitPoint()) {
        // The list size, the end points and the delay are read at every cell:
        // the commands that run between two cells may change any of them.
        while (visitedIndex <= maze->getVisitedSize() - 2) {
            // Pause and Stop end the run here; visitedIndex keeps the next
            // cell. A closed window ends the program, so nothing more is drawn.
            if (!bAnimating || windowClosed)
                return;
            // A cell outside the grid takes its step; Fill_Square leaves it unpainted.
            const auto p = maze->visited(visitedIndex);
            if (!p->equals(maze->entryPoint()) && !p->equals(maze->exitPoint()))
                Fill_Square(p->Y(), p->X(), VisitedClr);
            ++visitedIndex;
            WinApi::Sleep(AnimationDelay);
            QCoreApplication::processEvents();
        }
    }
    // At the end of a pass, and at once when an end point is unset; a Pause
    // during the wait after the last cell leaves the position past the end.
    if (bAnimating)
        visitedIndex = 0;
}

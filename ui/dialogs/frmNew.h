#pragma once

#include "objMaze.h"

#include <memory>

class QWidget;

// The New Maze dialog as its caller sees it: the results of the last showing,
// which outlive the window. Each showing builds the window anew and destroys
// it when it closes.
class frmNew {
public:
    // True after an accepted OK; false after Cancel, Escape or the close box.
    bool mazeChanged = false;
    // None until the first accepted OK creates it; from then on every accepted
    // OK resizes this same maze.
    std::shared_ptr<objMaze> mazeNew;

    // Shows the window modally, centred on owner; returns when it has closed.
    void Show(QWidget* owner);
};

#pragma once

#include "ClickClosingDialog.h"

#include <array>

class QFrame;
class QLabel;
class frmMain;

// The key to the maze view's colours: six swatches with their captions, in the
// main window's colours as they are when the window opens. Closes on a click
// beside the swatches and captions, on a key that types a character, and by
// its close box. The caller makes a fresh one for every showing.
class frmLegend : public ClickClosingDialog {
    Q_OBJECT
public:
    frmLegend(const frmMain& colours, QWidget* parent = nullptr);

    void Init();

    std::array<QFrame*, 6> picLegend{};
    std::array<QLabel*, 6> lblText{};

private:
    const frmMain& colours_;
};

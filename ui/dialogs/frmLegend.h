#pragma once

#include "ClickClosingDialog.h"

#include <array>
#include <cstdint>

class QFrame;
class QLabel;

// The maze view's colours as the legend shows them: red in the low byte, then
// green, then blue.
struct LegendColours {
    std::uint32_t EntryClr = 0;
    std::uint32_t ExitClr = 0;
    std::uint32_t WallClr = 0;
    std::uint32_t BlankClr = 0;
    std::uint32_t PathClr = 0;
    std::uint32_t VisitedClr = 0;
};

// The key to the maze view's colours: six swatches with their captions, in the
// colours handed in when the window is made. Closes on a click beside the
// swatches and captions, on a key that types a character, and by its close
// box. The caller makes a fresh one, with the colours of the moment, for every
// showing.
class frmLegend : public ClickClosingDialog {
    Q_OBJECT
public:
    explicit frmLegend(const LegendColours& colours, QWidget* parent = nullptr);

    void Init();

    std::array<QFrame*, 6> picLegend{};
    std::array<QLabel*, 6> lblText{};

private:
    LegendColours colours_;
};

/*
 * Builds six rows, each a sunken swatch beside a caption, and colours the swatches from the
 * LegendColours copied in at construction. The constructor lays the rows 456 twips apart, then
 * Init paints the swatches and sets the captions, pairing row i with captions[i] and with the i-th
 * colour. Init runs before the captions are fitted, so they already hold their text then.
 */
#include "frmLegend.h"

#include "TwipsGeometry.h"
#include "fitCaptions.h"
#include "toQColor.h"

#include <QFrame>
#include <QLabel>

namespace {

// Same order as the colour array in Init; swapping entries here mislabels swatches.
const char* const captions[] = {"Entry Point", "Exit Point", "Wall Point", "Blank Point", "Path Point", "Visited Point"};

} // namespace

frmLegend::frmLegend(const LegendColours& colours, QWidget* parent)
    : ClickClosingDialog(parent)
    , colours_(colours)
{
    setObjectName(QStringLiteral("frmLegend"));
    setWindowTitle(QStringLiteral("Legend"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsSize(1755, 2895));

    for (std::size_t i = 0; i < picLegend.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* swatch = new QFrame(this);
        swatch->setObjectName(QStringLiteral("picLegend_%1").arg(row));
        swatch->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        // Without this the palette's Window colour set in Init would not fill the swatch.
        swatch->setAutoFillBackground(true);
        // Row 2, for example, starts at 180 + 912 = 1092 twips.
        swatch->setGeometry(twipsRect(120, 180 + 456 * row, 315, 315));
        auto* caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("lblText_%1").arg(row));
        caption->setGeometry(twipsRect(720, 240 + 456 * row, 915, 195));
        // Swatches and captions keep their clicks: only a click beside them
        // reaches the window and closes it.
        swatch->setAttribute(Qt::WA_NoMousePropagation);
        caption->setAttribute(Qt::WA_NoMousePropagation);
        picLegend[i] = swatch;
        lblText[i] = caption;
    }
    Init();
    // A caption may reach to the window's right edge.
    fitCaptions({lblText.begin(), lblText.end()}, width());
}

void frmLegend::Init()
{
    const std::uint32_t colours[] = {colours_.EntryClr, colours_.ExitClr, colours_.WallClr,
                                     colours_.BlankClr, colours_.PathClr, colours_.VisitedClr};
    for (std::size_t i = 0; i < picLegend.size(); ++i) {
        QPalette swatchColours = picLegend[i]->palette();
        // The Window role is the colour an auto-filled frame paints its background with.
        swatchColours.setColor(QPalette::Window, toQColor(colours[i]));
        picLegend[i]->setPalette(swatchColours);
        lblText[i]->setText(QString::fromLatin1(captions[i]));
    }
}

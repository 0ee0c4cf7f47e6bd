#include "frmLegend.h"

#include "TwipsGeometry.h"
#include "toQColor.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

const char* const captions[] = {"Entry Point", "Exit Point", "Wall Point", "Blank Point", "Path Point", "Visited Point"};

// The window was laid out for a small font. A caption may reach to the
// window's right edge; where the system's font is still too wide for that,
// the captions get a smaller one, so none is cut short.
QFont fittingFont(QFont font, int width)
{
    auto widest = [](const QFont& f) {
        const QFontMetrics metrics(f);
        int most = 0;
        for (const char* caption : captions)
            most = std::max(most, metrics.horizontalAdvance(QString::fromLatin1(caption)));
        return most;
    };
    while (widest(font) > width && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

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
        swatch->setAutoFillBackground(true);
        swatch->setGeometry(twipsRect(120, 180 + 456 * row, 315, 315));
        auto* caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("lblText_%1").arg(row));
        caption->setGeometry(twipsRect(720, 240 + 456 * row, 915, 195));
        caption->resize(width() - caption->x(), caption->height());
        // Swatches and captions keep their clicks: only a click beside them
        // reaches the window and closes it.
        swatch->setAttribute(Qt::WA_NoMousePropagation);
        caption->setAttribute(Qt::WA_NoMousePropagation);
        picLegend[i] = swatch;
        lblText[i] = caption;
    }
    const QFont captionFont = fittingFont(font(), lblText[0]->width());
    for (QLabel* caption : lblText)
        caption->setFont(captionFont);
    Init();
}

void frmLegend::Init()
{
    const std::uint32_t colours[] = {colours_.EntryClr, colours_.ExitClr, colours_.WallClr,
                                     colours_.BlankClr, colours_.PathClr, colours_.VisitedClr};
    for (std::size_t i = 0; i < picLegend.size(); ++i) {
        QPalette swatchColours = picLegend[i]->palette();
        swatchColours.setColor(QPalette::Window, toQColor(colours[i]));
        picLegend[i]->setPalette(swatchColours);
        lblText[i]->setText(QString::fromLatin1(captions[i]));
    }
}

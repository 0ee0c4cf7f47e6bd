#include "PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

int buttonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
         | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
         | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The window system keeps the rectangles repainted one by one since a repaint
// last covered them all, and tests each new repaint against every one of
// them: a long run of single cells, as the animation paints, grows that list
// and slows every later repaint. So after this many separate rectangles the
// whole area is repainted once, which lets the window system start afresh;
// it shows the same picture. About this many rectangles cost as much as one
// whole repaint, measured on X. A bulk change, such as Clear, likewise costs
// one repaint of the whole area instead of one rectangle per cell.
constexpr int separateMarkLimit = 128;

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PictureBox::drawingSize() const
{
    return contentsRect().size();
}

QColor PictureBox::backColor() const
{
    return palette().color(QPalette::Window);
}

QColor PictureBox::foreColor() const
{
    return palette().color(QPalette::WindowText);
}

const QImage& PictureBox::image() const
{
    fitImageToArea();
    return image_;
}

void PictureBox::clear()
{
    fitImageToArea();
    image_.fill(backColor());
    markWholeArea();
}

void PictureBox::fillBox(int x1, int y1, int x2, int y2, const QColor& colour)
{
    fitImageToArea();
    const QRect filled = fillPixels(x1, y1, x2, y2, colour.rgb());
    if (!filled.isEmpty())
        markChanged(filled);
}

void PictureBox::frameBox(int x1, int y1, int x2, int y2)
{
    fitImageToArea();
    const QRgb pixel = foreColor().rgb();
    const QRect drawn = fillPixels(x1, y1, x2, y1, pixel) | fillPixels(x1, y2, x2, y2, pixel)
                      | fillPixels(x1, y1, x1, y2, pixel) | fillPixels(x2, y1, x2, y2, pixel);
    if (!drawn.isEmpty())
        markChanged(drawn);
}

// Writing the pixels directly keeps a full redraw of a large maze, hundreds of
// thousands of boxes of a few pixels, well below the cost of a painter per box.
QRect PictureBox::fillPixels(int x1, int y1, int x2, int y2, QRgb pixel)
{
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), image_.width() - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), image_.height() - 1);
    if (left > right || top > bottom)
        return QRect();
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right + 1, pixel);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void PictureBox::markChanged(const QRect& imageRect)
{
    if (wholeAreaPending_)
        return;
    if (separateMarks_ >= separateMarkLimit) {
        markWholeArea();
        return;
    }
    ++separateMarks_;
    update(imageRect.translated(imageOrigin_));
}

void PictureBox::markWholeArea()
{
    update(contentsRect());
    wholeAreaPending_ = true;
    separateMarks_ = 0;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    // The frame costs more to draw than a cell does, and a repaint that lies
    // inside it, as each painted cell's does, leaves it as it is.
    if (!area.contains(event->rect()))
        QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect target = event->rect().intersected(area);
    painter.drawImage(target, image_, target.translated(-area.topLeft()));
    wholeAreaPending_ = false;
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitImageToArea();
}

// The window keeps a fixed size, so this acts once, when the surface gets its
// size; a later change of size would keep what fits of the picture.
void PictureBox::fitImageToArea() const
{
    if (fittedTo_ == size() && !image_.isNull())
        return;
    fittedTo_ = size();
    imageOrigin_ = contentsRect().topLeft();
    const QSize area = drawingSize().expandedTo(QSize(1, 1));
    if (image_.size() == area)
        return;
    QImage resized(area, QImage::Format_RGB32);
    resized.fill(backColor());
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

QPointF PictureBox::toDrawingArea(const QPointF& widgetPosition) const
{
    return widgetPosition - QPointF(contentsRect().topLeft());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = toDrawingArea(event->position());
    emit mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), at.x(), at.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = toDrawingArea(event->position());
    emit mouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), at.x(), at.y());
}

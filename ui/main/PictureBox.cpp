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
    update(contentsRect());
    wholeAreaPending_ = true;
}

void PictureBox::fillBox(int x1, int y1, int x2, int y2, const QColor& colour)
{
    fitImageToArea();
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .intersected(image_.rect());
    if (box.isEmpty())
        return;
    // Writing the pixels directly keeps a full redraw of a large maze, tens of
    // thousands of small boxes, well below the cost of a painter per box.
    const QRgb pixel = colour.rgb();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + box.left(), line + box.right() + 1, pixel);
    }
    markChanged(box);
}

void PictureBox::frameBox(int x1, int y1, int x2, int y2)
{
    const QColor colour = foreColor();
    fillBox(x1, y1, x2, y1, colour);
    fillBox(x1, y2, x2, y2, colour);
    fillBox(x1, y1, x1, y2, colour);
    fillBox(x2, y1, x2, y2, colour);
}

void PictureBox::markChanged(const QRect& imageRect)
{
    if (!wholeAreaPending_)
        update(imageRect.translated(contentsRect().topLeft()));
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect target = event->rect().intersected(contentsRect());
    painter.drawImage(target, image_, target.translated(-contentsRect().topLeft()));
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
    const QSize size = drawingSize().expandedTo(QSize(1, 1));
    if (image_.size() == size)
        return;
    QImage resized(size, QImage::Format_RGB32);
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

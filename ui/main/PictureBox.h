#pragma once

#include <QFrame>
#include <QImage>

// A drawing surface that keeps what was drawn on it. Drawing goes into a
// backing image and marks only the changed rectangle for repainting; a repaint
// copies the image. Coordinates are pixels from the top left corner of the
// area inside the sunken frame.
//
// Mouse presses and moves are passed on with the buttons, the modifier keys and
// the position in that area: buttons 1 left, 2 right, 4 middle (a move carries
// the sum of the buttons held), modifiers 1 Shift, 2 Ctrl, 4 Alt.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Width and height of the drawable area in pixels.
    QSize drawingSize() const;
    const QImage& image() const;

    // The colour that clear() fills with: the palette's window colour.
    QColor backColor() const;
    // The default colour of lines: the palette's window text colour.
    QColor foreColor() const;

    void clear();
    // Fills the box between two corners, both included, in either order;
    // whatever lies outside the drawable area is left out.
    void fillBox(int x1, int y1, int x2, int y2, const QColor& colour);
    // The outline of the box between two corners, in foreColor().
    void frameBox(int x1, int y1, int x2, int y2);

signals:
    void mouseDown(int Button, int Shift, double X, double Y);
    void mouseMove(int Button, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF toDrawingArea(const QPointF& widgetPosition) const;
    // Fills the box between two corners, both included, in either order, with
    // what lies outside the image left out; gives the part filled, if any.
    QRect fillPixels(int x1, int y1, int x2, int y2, QRgb pixel);
    void markChanged(const QRect& imageRect);
    void markWholeArea();
    // A hidden widget hears of its size only when it is shown, while drawing
    // may start before that: the image follows the size whenever it is used.
    void fitImageToArea() const;

    mutable QImage image_;
    // The widget's size when the image was last fitted, and where the image
    // lies in the widget then: looking up the area inside the frame costs more
    // than a box of a few pixels does, so it is looked up only when the size
    // changes. The frame itself never changes after construction.
    mutable QSize fittedTo_;
    mutable QPoint imageOrigin_;
    // The whole area waits for a repaint, so the boxes drawn meanwhile need
    // not be marked one by one.
    bool wholeAreaPending_ = false;
    // Rectangles marked one by one since the whole area was last marked.
    int separateMarks_ = 0;
};

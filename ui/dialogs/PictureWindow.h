#pragma once

#include <QDialog>
#include <QPixmap>

// A window without a title bar that shows the program's title picture at the
// centre of the screen and closes on a click on it or on a key that types a
// character (not an arrow or function key). Closing ends the window's life:
// its caller makes a fresh one for every showing.
class PictureWindow : public QDialog {
    Q_OBJECT
public:
    explicit PictureWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    // A click is a press and a release on the window; closing on the press
    // alone would hand the release and the moves after it to the window below.
    bool clickStarted_ = false;
};

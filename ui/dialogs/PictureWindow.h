#pragma once

#include "ClickClosingDialog.h"

#include <QPixmap>

// A window without a title bar that shows the program's title picture at the
// centre of the screen and closes on a click on it or on a key that types a
// character (not an arrow or function key). Closing ends the window's life:
// its caller makes a fresh one for every showing.
class PictureWindow : public ClickClosingDialog {
    Q_OBJECT
public:
    explicit PictureWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

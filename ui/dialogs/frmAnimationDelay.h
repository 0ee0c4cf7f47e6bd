#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the animation delay in milliseconds. Every showing starts from the
// main window's current delay; the caller reads OK and Delay once the modal
// run has returned and takes Delay only when OK is true. OK and Cancel only
// hide the dialog, so one instance serves the whole run of the program; the
// close box ends the showing without touching OK or Delay.
class frmAnimationDelay : public QDialog {
    Q_OBJECT
public:
    // currentDelay gives the main window's delay of the moment; Init asks it
    // afresh at every showing.
    explicit frmAnimationDelay(std::function<std::int16_t()> currentDelay, QWidget* parent = nullptr);

    bool OK = false;
    std::int16_t Delay = 0;

    void Init();

    std::array<QLabel*, 2> lblDelay {};
    QLineEdit* txtDelay = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void centreOnScreen();

    std::function<std::int16_t()> currentDelay_;
};

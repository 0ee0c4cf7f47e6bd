#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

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
    // animationDelay is the main window's own variable, read afresh by Init.
    explicit frmAnimationDelay(const std::int16_t& animationDelay, QWidget* parent = nullptr);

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

    const std::int16_t& animationDelay_;
};

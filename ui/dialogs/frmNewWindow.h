#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmNew;

// The window of the New Maze dialog: asks for the number of rows and columns
// and sets them on the dialog's maze.
class frmNewWindow : public QDialog {
    Q_OBJECT
public:
    frmNewWindow(frmNew& form, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    frmNew& form_;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblRows = nullptr;
    QLineEdit* txtRows = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtCol = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class objMaze;

// Offers all three search strategies, A* included, and writes the chosen one
// straight into the main window's current maze. OK and Cancel only hide the
// dialog, which keeps its selection for the next showing; the close box ends
// the dialog's life as though it were built anew, with "Breadth First"
// selected again.
class frmAlgorithm : public QDialog {
    Q_OBJECT
public:
    // maze is the main window's own variable: OK writes into whichever maze
    // it holds at that moment.
    explicit frmAlgorithm(std::shared_ptr<objMaze>& maze, QWidget* parent = nullptr);

    QLabel* lblAlgo = nullptr;
    std::array<QRadioButton*, 3> optAlgo {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void selectInitialOption();

    std::shared_ptr<objMaze>& maze_;
    QButtonGroup* group_ = nullptr;
};

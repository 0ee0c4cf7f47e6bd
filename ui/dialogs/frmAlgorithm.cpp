#include "frmAlgorithm.h"

#include "TwipsGeometry.h"
#include "objMaze.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmAlgorithm::frmAlgorithm(std::shared_ptr<objMaze>& maze, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      maze_(maze)
{
    setObjectName("frmAlgorithm");
    setWindowTitle("Search Algorithm");
    setFixedSize(twipsSize(2145, 1560));

    lblAlgo = new QLabel("Search Algorithm", this);
    lblAlgo->setObjectName("lblAlgo");
    lblAlgo->setGeometry(twipsRect(0, 90, 2145, 240));
    lblAlgo->setAlignment(Qt::AlignCenter);
    QFont heading("Arial");
    heading.setPointSizeF(8.25);
    heading.setBold(true);
    lblAlgo->setFont(heading);

    // The index of each option is the search-algorithm code it stands for.
    group_ = new QButtonGroup(this);
    const char* const captions[] = {"Breadth First", "Depth First", "A*"};
    for (int i = 0; i < 3; ++i) {
        optAlgo[i] = new QRadioButton(captions[i], this);
        optAlgo[i]->setObjectName("optAlgo");
        optAlgo[i]->setGeometry(twipsRect(360, 405 + i * 270, 1560, 255));
        group_->addButton(optAlgo[i], i);
    }

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(twipsRect(120, 1200, 900, 315));
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(twipsRect(1125, 1200, 900, 315));
    // Neither button answers Enter or Escape.
    for (QPushButton* button : {cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmAlgorithm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAlgorithm::cmdCancel_Click);

    selectInitialOption();
}

void frmAlgorithm::selectInitialOption()
{
    optAlgo[srchBreadth]->setChecked(true);
}

void frmAlgorithm::cmdOK_Click()
{
    for (int i = 0; i < static_cast<int>(optAlgo.size()); ++i) {
        if (optAlgo[i]->isChecked() && maze_)
            maze_->setSrchAlgorithm(i);
    }
    accept();
}

void frmAlgorithm::cmdCancel_Click()
{
    reject();
}

// Only the close box and close() come here; OK and Cancel end the modal run
// without a close event. Closing stands for unloading the dialog, so the next
// showing starts as a new one would.
void frmAlgorithm::closeEvent(QCloseEvent* event)
{
    selectInitialOption();
    QDialog::closeEvent(event);
}

void frmAlgorithm::keyPressEvent(QKeyEvent* event)
{
    // With no cancel button, Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

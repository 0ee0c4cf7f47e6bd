#include "frmStatus.h"

#include "TwipsGeometry.h"

#include <QCloseEvent>
#include <QLabel>

frmStatus::frmStatus(QWidget* parent)
    : ClickClosingDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                     | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmStatus");
    setWindowTitle("Status");
    setFixedSize(twipsSize(3510, 585));

    lblStatus = new QLabel("Solving.....", this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setGeometry(twipsRect(180, 180, 3135, 255));
    // A click on the label belongs to the label, which does nothing with it;
    // only the window's own surface closes the window.
    lblStatus->setAttribute(Qt::WA_NoMousePropagation);

    Init();
}

void frmStatus::Init()
{
    bClose = false;
}

void frmStatus::SetLabel(bool hasSolution)
{
    lblStatus->setText(hasSolution ? "Finished! Maze has a solution" : "Finished! Maze has no solution");
}

bool frmStatus::mayCloseNow() const
{
    return bClose;
}

// accept(), reject() and every other way of ending the modal run come here.
void frmStatus::done(int result)
{
    if (bClose)
        QDialog::done(result);
}

void frmStatus::closeEvent(QCloseEvent* event)
{
    if (!bClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

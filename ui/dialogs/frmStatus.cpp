#include "frmStatus.h"

#include "TwipsGeometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

frmStatus::frmStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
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

void frmStatus::keyPressEvent(QKeyEvent* event)
{
    // Enter, Escape, Backspace, Tab, blanks and printable keys carry the text
    // they type; arrows, function keys and modifiers carry none. Delete types
    // nothing either, although some platforms give it the DEL character.
    const bool typesCharacter = !event->text().isEmpty() && event->key() != Qt::Key_Delete;
    if (!typesCharacter) {
        event->ignore();
        return;
    }
    if (bClose)
        close();
}

void frmStatus::mousePressEvent(QMouseEvent* event)
{
    clickStarted_ = event->button() == Qt::LeftButton;
}

void frmStatus::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = clickStarted_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    clickStarted_ = false;
    if (clicked && bClose)
        close();
}

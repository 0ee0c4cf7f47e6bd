#include "ClickClosingDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Enter, Escape, Backspace, Tab, blanks and printable keys carry the text
// they type; arrows, function keys and modifiers carry none. Delete types
// nothing either, although some platforms give it the DEL character.
bool typesCharacter(const QKeyEvent& event)
{
    return !event.text().isEmpty() && event.key() != Qt::Key_Delete;
}

} // namespace

ClickClosingDialog::ClickClosingDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

bool ClickClosingDialog::mayCloseNow() const
{
    return true;
}

void ClickClosingDialog::keyPressEvent(QKeyEvent* event)
{
    if (!typesCharacter(*event)) {
        event->ignore();
        return;
    }
    if (mayCloseNow())
        done(QDialog::Accepted);
}

void ClickClosingDialog::mousePressEvent(QMouseEvent* event)
{
    clickStarted_ = event->button() == Qt::LeftButton;
}

void ClickClosingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = clickStarted_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    clickStarted_ = false;
    if (clicked && mayCloseNow())
        done(QDialog::Accepted);
}

#include "UserInputBlock.h"

#include <QCoreApplication>
#include <QEvent>

UserInputBlock::UserInputBlock()
{
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputBlock::~UserInputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// A shortcut reaches its action as an event of its own, which is no input
// event, once a key press has matched it.
bool UserInputBlock::eventFilter(QObject*, QEvent* event)
{
    return event->isInputEvent() || event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
}

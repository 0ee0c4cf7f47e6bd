#pragma once

#include <QObject>

// While it lives, the application takes no input from the user: key presses,
// shortcuts, mouse and touch events are dropped before any window sees them.
// Everything else still comes through: paint events, timers, a close of a
// window by the window system. For a wait that must notice a close and keep
// the window painted, but run no command of the user meanwhile.
class UserInputBlock : public QObject {
public:
    UserInputBlock();
    ~UserInputBlock() override;
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

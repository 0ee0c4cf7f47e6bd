#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

// The program's main() makes the one application object that the window
// benchmarks need.
inline void ensureApplication()
{
    Q_ASSERT(QApplication::instance());
}

// Waits until what was painted has reached the screen: the pending repaints
// run, and on a real display the window system has drawn what it was sent.
inline void waitForScreen()
{
    QApplication::processEvents();
    QGuiApplication::sync();
}

// Shows a window and waits until the window system lets it be seen, so that
// a repaint reaches the screen; false when that does not happen within 5 s.
inline bool showOnScreen(QWidget& window)
{
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (clock.elapsed() > 5000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    waitForScreen();
    return true;
}

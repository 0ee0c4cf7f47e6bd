#pragma once

#include <QApplication>

// The program's main() makes the one application object that the window
// benchmarks need.
inline void ensureApplication()
{
    Q_ASSERT(QApplication::instance());
}

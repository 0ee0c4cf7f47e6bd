#pragma once

#include <QApplication>
#include <QByteArray>

// The windows need an application object; the benchmarks run without a
// screen. One object serves every benchmark of the program.
inline void ensureApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "maze-bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

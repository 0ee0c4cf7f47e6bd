#include "PrivateDisplay.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The option that puts the benchmarks on a real X display of their own; it is
// taken out of the arguments before the benchmark library sees them.
constexpr const char* privateDisplayOption = "--private-x-display";

bool takeOption(int& argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            argv[argc] = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace

// The windows need an application object, which must outlive every
// benchmark and go before the program's static objects do. The benchmarks run
// without a screen, or with --private-x-display on the xcb platform under an
// Xvfb that the program starts for itself and ends when it is done.
int main(int argc, char** argv)
{
    PrivateDisplay display;
    if (takeOption(argc, argv, privateDisplayOption)) {
        if (!display.start()) {
            std::fprintf(stderr, "maze-bench: no private X display: %s\n", display.failure().c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", QByteArray::fromStdString(display.name()));
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::AddCustomContext("qt_platform", QApplication::platformName().toStdString());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

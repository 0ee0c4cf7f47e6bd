#include "frmMain.h"
#include "ignoreFileSizeSignal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A save past the file-size limit then fails and says so, and the maze
    // it could not save is still on the screen, rather than the signal
    // ending the program and taking the unsaved maze with it.
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    frmMain window;
    // The start-up windows come first; the main window shows when they are done.
    window.Form_Load();
    window.show();
    return QApplication::exec();
}

#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmMain window;
    // The start-up windows come first; the main window shows when they are done.
    window.Form_Load();
    window.show();
    return QApplication::exec();
}

/*
 * Every showing builds, runs modally, then destroys a fresh window.
 */
#include "frmNew.h"

#include "frmNewWindow.h"

void frmNew::Show(QWidget* owner)
{
    frmNewWindow window(*this, owner);
    window.exec();
}

/*
 * Only gives the inherited title picture window its object name.
 */
#include "frmAbout.h"

frmAbout::frmAbout(QWidget* parent)
    : PictureWindow(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
}

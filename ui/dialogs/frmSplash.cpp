/*
 * Starts a one-second timer at construction; its first timeout accepts and closes the window.
 */
#include "frmSplash.h"

#include <QTimer>

frmSplash::frmSplash(QWidget* parent)
    : PictureWindow(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    tnrTimer = new QTimer(this);
    tnrTimer->setObjectName(QStringLiteral("tnrTimer"));
    tnrTimer->setInterval(1000);
    connect(tnrTimer, &QTimer::timeout, this, &frmSplash::tnrTimer_Timer);
    tnrTimer->start();
}

void frmSplash::tnrTimer_Timer()
{
    done(QDialog::Accepted);
}

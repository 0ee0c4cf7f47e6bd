#include "PictureWindow.h"

#include "MazeResources.h"
#include "TwipsGeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

PictureWindow::PictureWindow(QWidget* parent)
    : ClickClosingDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    initMazeResources();
    picture_ = QPixmap(QStringLiteral(":/splash.png"));
    // The picture is 380 by 200; the window shows it unscaled and cuts off
    // what does not fit.
    setFixedSize(twipsSize(5670, 2985));
    const QScreen* where = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (where) {
        const QRect available = where->availableGeometry();
        move(available.x() + (available.width() - width()) / 2, available.y() + (available.height() - height()) / 2);
    }
}

void PictureWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

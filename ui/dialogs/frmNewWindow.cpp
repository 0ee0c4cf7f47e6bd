#include "frmNewWindow.h"

#include "MazeResources.h"
#include "frmNew.h"
#include "TwipsGeometry.h"
#include "fitCaptions.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace {

// A plain decimal number: an optional sign, digits, an optional point with
// more digits. Blanks around it are allowed; anything else (an empty box, a
// lone sign or point, letters, an exponent, a decimal comma) is no number.
bool readDecimal(const QString& text, double& value)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"));
    if (!decimal.match(text).hasMatch())
        return false;
    value = text.trimmed().toDouble();
    return true;
}

// A number is tested after rounding to the nearest whole number, a half going
// to the even neighbour, while the size that is set is its whole part.
bool acceptableSize(double number)
{
    return number >= 3 && std::nearbyint(number) <= 255;
}

std::uint8_t sizeOf(double number)
{
    return static_cast<std::uint8_t>(std::floor(number));
}

} // namespace

frmNewWindow::frmNewWindow(frmNew& form, QWidget* owner)
    : QDialog(owner)
    , form_(form)
{
    initMazeResources();
    form_.mazeChanged = false;

    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("New Maze"));
    setWindowIcon(QIcon(QStringLiteral(":/toolbar/01-new.png")));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsSize(3150, 2115));

    Frame1 = new QGroupBox(QStringLiteral("Maze Dimensions"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 2055, 1215));

    lblRows = new QLabel(QStringLiteral("&Rows"), Frame1);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    lblRows->setGeometry(twipsRect(120, 375, 495, 255));
    txtRows = new QLineEdit(QStringLiteral("10"), Frame1);
    txtRows->setObjectName(QStringLiteral("txtRows"));
    txtRows->setGeometry(twipsRect(1080, 360, 735, 285));
    txtRows->setMaxLength(3);
    lblRows->setBuddy(txtRows);

    Label1 = new QLabel(QStringLiteral("&Columns"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 735, 735, 255));
    txtCol = new QLineEdit(QStringLiteral("10"), Frame1);
    txtCol->setObjectName(QStringLiteral("txtCol"));
    txtCol->setGeometry(twipsRect(1080, 720, 735, 285));
    txtCol->setMaxLength(3);
    Label1->setBuddy(txtCol);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(600, 1680, 1095, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(1920, 1680, 1095, 375));

    // A caption may reach to the margin before the boxes.
    fitCaptions({lblRows, Label1}, txtRows->x() - twipsToPixels(120));

    setTabOrder(txtRows, txtCol);
    setTabOrder(txtCol, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    txtRows->installEventFilter(this);
    txtCol->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmNewWindow::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewWindow::cmdCancel_Click);
    // Escape and the close box end the showing through reject(): mazeChanged
    // keeps the false set above.
}

void frmNewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtRows->setFocus(Qt::ActiveWindowFocusReason);
}

// A box that gains the focus, by any means, has its whole text selected.
bool frmNewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewWindow::cmdOK_Click()
{
    double rows = 0;
    double columns = 0;
    const bool rowsRead = readDecimal(txtRows->text(), rows);
    const bool columnsRead = readDecimal(txtCol->text(), columns);
    if (!rowsRead || !columnsRead || !acceptableSize(rows) || !acceptableSize(columns)) {
        QMessageBox::critical(this, QStringLiteral("Error"),
                              QStringLiteral("The minimum number of squares are 3\r\n"
                                             "The maximum number of squares are 255"));
        return;
    }
    if (!form_.mazeNew)
        form_.mazeNew = std::make_shared<objMaze>();
    // The columns first, then the rows.
    form_.mazeNew->setColumns(sizeOf(columns));
    form_.mazeNew->setRows(sizeOf(rows));
    form_.mazeChanged = true;
    accept();
}

void frmNewWindow::cmdCancel_Click()
{
    form_.mazeChanged = false;
    reject();
}

/*
 * Builds the animation-delay dialog, refills its box from the caller's delay of the moment and
 * checks the typed value on OK. Init copies currentDelay_() into Delay and the box, once at
 * construction and again at every showing, so nothing typed last time survives. OK stores the
 * parsed value and sets OK only when parseDelay accepts the text. Cancel and unmodified Escape
 * clear OK and reject.
 */
#include "frmAnimationDelay.h"

#include "TwipsGeometry.h"
#include "fitCaptions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <utility>

namespace {

// The largest std::int16_t, so the cast at the end of parseDelay never overflows.
constexpr int maxDelay = 32767;

// A delay is typed as plain decimal digits, blanks around them allowed; a
// sign, a fraction or anything above the 16-bit range is no delay.
std::optional<std::int16_t> parseDelay(const QString& text)
{
    const QString digits = text.trimmed();
    // Nine digits always fit in an int; a longer run would make toInt fail and return 0, which
    // would pass as a zero delay.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits) {
        // Leading zeros pass, so "007" is read as 7.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = digits.toInt();
    // "32767" is accepted, while "32768" is refused here.
    if (value > maxDelay)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace

frmAnimationDelay::frmAnimationDelay(std::function<std::int16_t()> currentDelay, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      currentDelay_(std::move(currentDelay))
{
    setObjectName("frmAnimationDelay");
    setWindowTitle("Set Animation Delay");
    setFixedSize(twipsSize(3645, 1170));

    lblDelay[0] = new QLabel("&Animation Delay", this);
    lblDelay[0]->setGeometry(twipsRect(120, 150, 1200, 270));

    txtDelay = new QLineEdit(this);
    txtDelay->setObjectName("txtDelay");
    txtDelay->setGeometry(twipsRect(1530, 113, 825, 345));
    lblDelay[0]->setBuddy(txtDelay);

    lblDelay[1] = new QLabel("msec", this);
    lblDelay[1]->setGeometry(twipsRect(2520, 150, 720, 270));
    for (QLabel* label : lblDelay)
        label->setObjectName("lblDelay");
    // The caption may reach to the margin before the box it names.
    fitCaptions({lblDelay[0]}, txtDelay->x() - twipsToPixels(120));

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(twipsRect(855, 720, 1140, 390));
    // Enter pressed in the box then clicks OK.
    cmdOK->setDefault(true);

    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(twipsRect(2460, 720, 1140, 390));

    connect(cmdOK, &QPushButton::clicked, this, &frmAnimationDelay::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAnimationDelay::cmdCancel_Click);

    // Fills the box before the first showing; showEvent repeats this each time.
    Init();
}

void frmAnimationDelay::Init()
{
    Delay = currentDelay_();
    txtDelay->setText(QString::number(Delay));
}

void frmAnimationDelay::showEvent(QShowEvent* event)
{
    // Discards an earlier rejected entry and picks up any change to the main window's delay since
    // the last showing.
    Init();
    centreOnScreen();
    txtDelay->setFocus();
    QDialog::showEvent(event);
}

void frmAnimationDelay::centreOnScreen()
{
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Escape is the Cancel button's key; the close box alone leaves OK as it was.
void frmAnimationDelay::keyPressEvent(QKeyEvent* event)
{
    // A modified Escape goes to the default handling instead.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAnimationDelay::cmdOK_Click()
{
    const auto delay = parseDelay(txtDelay->text());
    // OK and Delay keep their earlier values, the dialog stays open and the bad text is selected
    // for retyping.
    if (!delay) {
        QMessageBox::critical(this, "Invalid Animation Delay",
                              "The animation delay must be a whole number of milliseconds from 0 to 32767.");
        txtDelay->setFocus();
        txtDelay->selectAll();
        return;
    }
    // Set before accept() so the caller finds them ready once the modal run returns.
    OK = true;
    Delay = *delay;
    accept();
}

void frmAnimationDelay::cmdCancel_Click()
{
    OK = false;
    reject();
}

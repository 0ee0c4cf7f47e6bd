/*
 * Tests the animation-delay dialog, which is built from a function that returns the caller's
 * current delay and which reports back through its OK flag and Delay field. showOnce scripts one
 * modal showing: it records the text in the box on arrival, replaces it with typed text, and
 * leaves the dialog by one of the Ending ways. Afterwards takeResult copies Delay into the
 * caller's variable only when OK is set, as the main window does. Since each showing reads the
 * variable again, the tests check both what one showing returns and what the next one displays.
 * Invalid entries must raise a critical message box and leave the dialog open with the typed text.
 */
#include "DialogTestSupport.h"
#include "frmAnimationDelay.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <type_traits>

using DialogTest::ModalScript;

// A bare number has no variable behind it that each showing could read
// again; the dialog asks its caller instead.
static_assert(!std::is_constructible_v<frmAnimationDelay, std::int16_t>);

namespace {

// How the main window hands the dialog its delay: read at each showing.
std::function<std::int16_t()> reading(const std::int16_t& AnimationDelay)
{
    // Captures by reference, so each call returns the variable's value at that moment. Every test
    // declares the variable before the dialog, so the variable outlives it.
    return [&AnimationDelay] { return AnimationDelay; };
}

// The six ways to leave a showing. OkButton and EnterKey are expected to accept, the next three to
// cancel, and CloseBox to leave OK and Delay as they were.
enum class Ending { OkButton, EnterKey, CancelButton, EnterOnCancel, EscapeKey, CloseBox };

void finish(frmAnimationDelay* shown, Ending ending)
{
    switch (ending) {
    case Ending::OkButton:
        QTest::mouseClick(shown->cmdOK, Qt::LeftButton);
        break;
    case Ending::EnterKey:
        // Return in the edit box reaches OK because OK is the default button.
        QTest::keyClick(shown->txtDelay, Qt::Key_Return);
        break;
    case Ending::CancelButton:
        QTest::mouseClick(shown->cmdCancel, Qt::LeftButton);
        break;
    case Ending::EnterOnCancel:
        // Focus moves as a Tab press would move it, so Return then goes to Cancel instead of the
        // default OK; the tests expect this to cancel.
        shown->cmdCancel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(shown->cmdCancel, Qt::Key_Return);
        break;
    case Ending::EscapeKey:
        QTest::keyClick(shown->txtDelay, Qt::Key_Escape);
        break;
    case Ending::CloseBox:
        DialogTest::closeByCloseBox(shown);
        break;
    }
}

void retype(QLineEdit* box, const QString& text)
{
    // Select-all then Backspace empties the box whatever it held, so an empty row really leaves it
    // empty.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// One showing as the main window makes it: what the box showed at the
// start, then the text typed and the way the dialog was left.
struct Showing {
    // Text of txtDelay when the dialog appeared, before retype changed it.
    QString shown;
    bool ended = false;
};

Showing showOnce(frmAnimationDelay& dialog, const QString& typed, Ending ending)
{
    Showing result;
    ModalScript script;
    script.on<frmAnimationDelay>([&](frmAnimationDelay* shown) {
        result.shown = shown->txtDelay->text();
        retype(shown->txtDelay, typed);
        finish(shown, ending);
    });
    dialog.exec();
    result.ended = script.finished() && !script.timedOut() && !dialog.isVisible();
    return result;
}

// What the main window does once the modal call has returned.
void takeResult(const frmAnimationDelay& dialog, std::int16_t& AnimationDelay)
{
    // After a cancel or close the caller's variable is untouched.
    if (dialog.OK)
        AnimationDelay = dialog.Delay;
}

} // namespace

// Lets Ending be a column type in the data tables.
Q_DECLARE_METATYPE(Ending)

class tst_frmAnimationDelay : public QObject {
    Q_OBJECT
private slots:
    void loadsWithItsDesign();
    void firstShowingShowsTheCurrentDelay();
    void okTakesTheTypedDelay_data();
    void okTakesTheTypedDelay();
    void cancelKeepsTheDelay_data();
    void cancelKeepsTheDelay();
    void closeBoxChangesNothing_data();
    void closeBoxChangesNothing();
    void refusesWhatIsNoDelay_data();
    void refusesWhatIsNoDelay();
};

void tst_frmAnimationDelay::loadsWithItsDesign()
{
    const std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));
    QCOMPARE(dialog.windowTitle(), QString("Set Animation Delay"));
    QCOMPARE(dialog.size(), QSize(243, 78));
    QCOMPARE(dialog.lblDelay[0]->text(), QString("&Animation Delay"));
    QCOMPARE(dialog.lblDelay[0]->buddy(), dialog.txtDelay);
    QCOMPARE(dialog.lblDelay[1]->text(), QString("msec"));
    QCOMPARE(dialog.txtDelay->geometry(), QRect(102, 8, 55, 23));
    QCOMPARE(dialog.cmdOK->text(), QString("OK"));
    QVERIFY(dialog.cmdOK->isDefault());
    QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
    QVERIFY(!dialog.cmdCancel->isDefault());
    // Loading alone runs Init.
    QCOMPARE(dialog.OK, false);
    // Delay and the box are filled from the reading function at construction, before any showing.
    QCOMPARE(dialog.Delay, std::int16_t(200));
    QCOMPARE(dialog.txtDelay->text(), QString("200"));
}

void tst_frmAnimationDelay::firstShowingShowsTheCurrentDelay()
{
    std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));
    // The main window's variable is read at the showing, not at the load.
    AnimationDelay = 350;
    const Showing first = showOnce(dialog, "10", Ending::CancelButton);
    QVERIFY(first.ended);
    // The showing displays 350, not the 200 seen at construction.
    QCOMPARE(first.shown, QString("350"));
}

void tst_frmAnimationDelay::okTakesTheTypedDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("expected");
    QTest::newRow("50, OK") << "50" << Ending::OkButton << 50;
    QTest::newRow("50, Enter") << "50" << Ending::EnterKey << 50;
    QTest::newRow("no delay") << "0" << Ending::OkButton << 0;
    // 32767 is the largest value of std::int16_t.
    QTest::newRow("largest") << "32767" << Ending::OkButton << 32767;
    // Leading zeros are dropped: "0075" gives 75.
    QTest::newRow("leading zeros") << "0075" << Ending::OkButton << 75;
    // Blanks around the number are accepted, although blanks alone and an inner blank are refused.
    QTest::newRow("blanks around") << " 60 " << Ending::OkButton << 60;
}

void tst_frmAnimationDelay::okTakesTheTypedDelay()
{
    QFETCH(QString, typed);
    QFETCH(Ending, ending);
    QFETCH(int, expected);

    std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));
    const Showing first = showOnce(dialog, typed, ending);
    QVERIFY(first.ended);
    QCOMPARE(first.shown, QString("200"));
    QCOMPARE(dialog.OK, true);
    QCOMPARE(int(dialog.Delay), expected);
    QCOMPARE(AnimationDelay, std::int16_t(200)); // the dialog leaves it to its caller

    takeResult(dialog, AnimationDelay);
    const Showing second = showOnce(dialog, "1", Ending::CancelButton);
    QVERIFY(second.ended);
    // After takeResult the next showing displays the accepted value: the "leading zeros" row shows
    // "75", not the typed "0075".
    QCOMPARE(second.shown, QString::number(expected));
}

void tst_frmAnimationDelay::cancelKeepsTheDelay_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Cancel") << Ending::CancelButton;
    QTest::newRow("Escape") << Ending::EscapeKey;
    QTest::newRow("Enter on the focused Cancel") << Ending::EnterOnCancel;
}

void tst_frmAnimationDelay::cancelKeepsTheDelay()
{
    QFETCH(Ending, ending);
    std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));

    QVERIFY(showOnce(dialog, "80", Ending::OkButton).ended);
    takeResult(dialog, AnimationDelay);
    QCOMPARE(AnimationDelay, std::int16_t(80));

    const Showing cancelled = showOnce(dialog, "50", ending);
    QVERIFY(cancelled.ended);
    // This showing started from 80, the value the caller took from the OK before it.
    QCOMPARE(cancelled.shown, QString("80"));
    // The cancel clears OK, although the previous showing had set it.
    QCOMPARE(dialog.OK, false);
    takeResult(dialog, AnimationDelay);
    QCOMPARE(AnimationDelay, std::int16_t(80));

    const Showing next = showOnce(dialog, "1", Ending::CancelButton);
    QVERIFY(next.ended);
    // The typed 50 was dropped, so the next showing displays 80 again.
    QCOMPARE(next.shown, QString("80"));
}

void tst_frmAnimationDelay::closeBoxChangesNothing_data()
{
    QTest::addColumn<bool>("okBefore");
    QTest::newRow("after an OK") << true;
    QTest::newRow("after a Cancel") << false;
}

void tst_frmAnimationDelay::closeBoxChangesNothing()
{
    QFETCH(bool, okBefore);
    std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));
    // The first showing leaves OK true with Delay 120, or false with Delay 200, depending on the
    // row.
    QVERIFY(showOnce(dialog, "120", okBefore ? Ending::OkButton : Ending::CancelButton).ended);
    takeResult(dialog, AnimationDelay);
    const std::int16_t before = AnimationDelay;

    const Showing closed = showOnce(dialog, "999", Ending::CloseBox);
    QVERIFY(closed.ended);
    QCOMPARE(dialog.OK, okBefore);
    // The typed 999 is lost: after an OK, OK stays true and Delay stays 120, so takeResult writes
    // 120 again.
    QCOMPARE(dialog.Delay, before);
    takeResult(dialog, AnimationDelay);
    QCOMPARE(AnimationDelay, before);

    const Showing next = showOnce(dialog, "1", Ending::CancelButton);
    QVERIFY(next.ended);
    // The next showing displays the caller's unchanged value.
    QCOMPARE(next.shown, QString::number(before));
}

void tst_frmAnimationDelay::refusesWhatIsNoDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12ab";
    QTest::newRow("negative") << "-1";
    QTest::newRow("plus sign") << "+5";
    // 32768 is one past the largest std::int16_t.
    QTest::newRow("above the range") << "32768";
    // Far past any integer range, so the value cannot be kept by wrapping around.
    QTest::newRow("far above the range") << "99999999999";
    QTest::newRow("fraction") << "2.5";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("inner blank") << "1 0";
}

void tst_frmAnimationDelay::refusesWhatIsNoDelay()
{
    QFETCH(QString, typed);
    std::int16_t AnimationDelay = 200;
    frmAnimationDelay dialog(reading(AnimationDelay));

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool openAfterMessage = false;
    QString textAfterMessage;
    ModalScript script;
    // Three steps in order: type and press OK, answer the message box, then meet the dialog again
    // to prove it is still open.
    script
        .on<frmAnimationDelay>([&](frmAnimationDelay* shown) {
            retype(shown->txtDelay, typed);
            QTest::mouseClick(shown->cmdOK, Qt::LeftButton);
        })
        .on<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Answering the message returns control to the dialog instead of closing it.
            box->button(QMessageBox::Ok)->click();
        })
        .on<frmAnimationDelay>([&](frmAnimationDelay* shown) {
            openAfterMessage = shown->isVisible();
            textAfterMessage = shown->txtDelay->text();
            QTest::mouseClick(shown->cmdCancel, Qt::LeftButton);
        });
    dialog.exec();

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QString("Invalid Animation Delay"));
    QCOMPARE(text, QString("The animation delay must be a whole number of milliseconds from 0 to 32767."));
    QVERIFY(openAfterMessage);
    // The refused text is left in the box for the user to correct.
    QCOMPARE(textAfterMessage, typed);
    QCOMPARE(dialog.OK, false);
    // Delay still holds the 200 read at construction, and the Cancel in the last step leaves OK
    // false.
    QCOMPARE(dialog.Delay, std::int16_t(200));
}

QTEST_MAIN(tst_frmAnimationDelay)
#include "tst_frmAnimationDelay.moc"

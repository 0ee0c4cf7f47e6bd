/*
 * Tests the status dialog frmStatus through its fields and its modal behaviour. Each modal test
 * gives a ModalScript a callback that acts on the shown dialog while exec() blocks, then checks
 * that the script finished without timing out. Whether the dialog may be closed depends on the
 * public flag bClose. The tests check that the flag starts false, that Init() clears it, and that
 * while it is false every way of closing fails. Once it is true, a left click or a key that types
 * a character closes the dialog, and other input leaves it open.
 */
#include "DialogTestSupport.h"
#include "frmStatus.h"

#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <functional>

using DialogTest::ModalScript;

namespace {

using Attempt = std::function<void(frmStatus*)>;

void clickSurface(frmStatus* w)
{
    // The point (3, 3) lies on the dialog itself, outside the label, whose geometry starts at (12,
    // 12).
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

Attempt pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](frmStatus* w) { QTest::keyClick(w, key, modifiers); };
}

Attempt typeCharacter(char c)
{
    return [c](frmStatus* w) { QTest::keyClick(w, c); };
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can store Attempt values in the data tables.
Q_DECLARE_METATYPE(Attempt)

class tst_frmStatus : public QObject {
    Q_OBJECT
private slots:
    void loadsLockedWithItsDesign();
    void setLabelReplacesTheText();
    void lockedRefusesEveryClose();
    void releasedCloses_data();
    void releasedCloses();
    void releasedIgnores_data();
    void releasedIgnores();
    void opensCentredOverItsParent();
};

void tst_frmStatus::loadsLockedWithItsDesign()
{
    frmStatus w;
    QCOMPARE(w.bClose, false);
    QCOMPARE(w.windowTitle(), QString("Status"));
    QCOMPARE(w.lblStatus->text(), QString("Solving....."));
    QCOMPARE(w.size(), QSize(234, 39));
    QCOMPARE(w.lblStatus->geometry(), QRect(12, 12, 209, 17));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));

    // Init() must clear the lock even after it has been lifted.
    w.bClose = true;
    w.Init();
    QCOMPARE(w.bClose, false);
}

void tst_frmStatus::setLabelReplacesTheText()
{
    frmStatus w;
    w.SetLabel(true);
    QCOMPARE(w.lblStatus->text(), QString("Finished! Maze has a solution"));
    w.SetLabel(false);
    QCOMPARE(w.lblStatus->text(), QString("Finished! Maze has no solution"));
    w.SetLabel(true);
    QCOMPARE(w.lblStatus->text(), QString("Finished! Maze has a solution"));
}

void tst_frmStatus::lockedRefusesEveryClose()
{
    const QList<QPair<const char*, Attempt>> attempts = {
        {"close box", [](frmStatus* w) { DialogTest::closeByCloseBox(w); }},
        {"close()", [](frmStatus* w) { w->close(); }},
        {"reject()", [](frmStatus* w) { w->reject(); }},
        {"accept()", [](frmStatus* w) { w->accept(); }},
        {"done()", [](frmStatus* w) { w->done(QDialog::Accepted); }},
        {"click", clickSurface},
        {"Escape", pressKey(Qt::Key_Escape)},
        {"Enter", pressKey(Qt::Key_Return)},
        {"letter", typeCharacter('x')},
        {"Alt+F4", pressKey(Qt::Key_F4, Qt::AltModifier)},
    };

    frmStatus w;
    w.SetLabel(true);
    QStringList closedBy;
    ModalScript script;
    script.on<frmStatus>([&](frmStatus* shown) {
        // Every attempt acts on the same open window, and the name of any attempt that hides it is
        // recorded, so the expected empty closedBy list shows that none succeeded.
        for (const auto& [name, attempt] : attempts) {
            attempt(shown);
            if (!shown->isVisible())
                closedBy << name;
        }
        // Lifting the lock is the only way out.
        shown->bClose = true;
        // Without this final click exec() would never return, and the script would time out.
        clickSurface(shown);
    });
    w.exec();

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(closedBy, QStringList());
    QVERIFY(!w.isVisible());
}

void tst_frmStatus::releasedCloses_data()
{
    QTest::addColumn<Attempt>("attempt");
    // Each row must end exec() on its own; a row that fails leaves the window open until the
    // script times out.
    QTest::newRow("click on the surface") << Attempt(clickSurface);
    QTest::newRow("close box") << Attempt([](frmStatus* w) { DialogTest::closeByCloseBox(w); });
    QTest::newRow("Enter") << pressKey(Qt::Key_Return);
    QTest::newRow("keypad Enter") << pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    QTest::newRow("Escape") << pressKey(Qt::Key_Escape);
    QTest::newRow("Backspace") << pressKey(Qt::Key_Backspace);
    QTest::newRow("space") << typeCharacter(' ');
    QTest::newRow("letter") << typeCharacter('q');
    // Shift+Q types a capital letter, so it closes the window, while Shift pressed alone (in
    // releasedIgnores) types nothing.
    QTest::newRow("capital letter") << pressKey(Qt::Key_Q, Qt::ShiftModifier);
    QTest::newRow("digit") << typeCharacter('7');
}

void tst_frmStatus::releasedCloses()
{
    QFETCH(Attempt, attempt);
    frmStatus w;
    w.bClose = true;
    w.SetLabel(false);
    ModalScript script;
    script.on<frmStatus>([&](frmStatus* shown) { attempt(shown); });
    w.exec();
    QVERIFY(script.finished());
    QVERIFY2(!script.timedOut(), "the window stayed open");
    QVERIFY(!w.isVisible());
}

void tst_frmStatus::releasedIgnores_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::newRow("click on the label") << Attempt([](frmStatus* w) {
        // (10, 8) lies inside the 209 by 17 label, so the click reaches the label rather than the
        // dialog's own surface.
        QTest::mouseClick(w->lblStatus, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    });
    QTest::newRow("right click") << Attempt([](frmStatus* w) {
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    });
    QTest::newRow("left arrow") << pressKey(Qt::Key_Left);
    QTest::newRow("down arrow") << pressKey(Qt::Key_Down);
    QTest::newRow("F1") << pressKey(Qt::Key_F1);
    QTest::newRow("F5") << pressKey(Qt::Key_F5);
    QTest::newRow("Shift") << pressKey(Qt::Key_Shift);
    // Delete must be ignored even when it arrives carrying text.
    QTest::newRow("Delete") << Attempt([](frmStatus* w) { DialogTest::pressDeleteWithText(w); });
}

void tst_frmStatus::releasedIgnores()
{
    QFETCH(Attempt, attempt);
    frmStatus w;
    w.bClose = true;
    bool stayedOpen = false;
    ModalScript script;
    script.on<frmStatus>([&](frmStatus* shown) {
        attempt(shown);
        // The window's state is read before the closing click, which is there only to let exec()
        // return.
        stayedOpen = shown->isVisible();
        clickSurface(shown);
    });
    w.exec();
    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QVERIFY(stayedOpen);
}

void tst_frmStatus::opensCentredOverItsParent()
{
    QMainWindow main;
    main.setGeometry(150, 120, 713, 571);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    frmStatus w(&main);
    w.bClose = true;
    // The start value is far from zero, so the check fails if the script never runs.
    QPoint offset(1000, 1000);
    ModalScript script;
    script.on<frmStatus>([&](frmStatus* shown) {
        offset = shown->frameGeometry().center() - main.frameGeometry().center();
        clickSurface(shown);
    });
    w.exec();
    QVERIFY(script.finished());
    // Up to 4 pixels in total are allowed for rounding when the dialog is centred over its parent.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(tst_frmStatus)
#include "tst_frmStatus.moc"

/*
 * Drives the new-maze dialog with Qt Test, first through frmNew::Show alone and then through the
 * main window's New menu item and toolbar button. Each ModalScript::on<T> call adds a handler that
 * acts on a modal window of type T while Show is blocked, and script.finished() confirms
 * afterwards that every step ran. Accepted sizes go through a single step of typing and OK;
 * refused sizes go through answer, which adds three steps for the dialog, the error box and the
 * dialog again. After Show returns, the tests read frmNew's mazeChanged and mazeNew, or the main
 * window's maze and drawing surface.
 */
#include "UiTestSupport.h"
#include "../model/MazeTestSupport.h"

#include "frmNew.h"
#include "frmNewWindow.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using DialogTest::ModalScript;
using namespace UiTest;

namespace {

// Compared exactly with the error box text, so the line break must be CR LF and the wording must
// match character for character.
const QString refusal = QStringLiteral("The minimum number of squares are 3\r\nThe maximum number of squares are 255");

// Looks the box up by objectName; callers use the result without a null check, so these names must
// match the dialog's widgets.
QLineEdit* box(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Follows the focus chain and skips widgets without the TabFocus bit, such as labels and the group
// box. From txtCol it passes over any such widgets and lands on cmdOK; if no other tab stop
// exists, the loop comes back round and returns from itself.
QWidget* nextTabStop(QWidget* from)
{
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// Types into a box as a user does: the box gains the focus, which selects its
// text, and the keys replace it.
void typeInto(QLineEdit* target, const QString& text)
{
    // The Tab focus reason is what makes a QLineEdit select its text on focus; selectAll still
    // covers a box that already had the focus, where setFocus selects nothing.
    target->setFocus(Qt::TabFocusReason);
    target->selectAll();
    // keyClicks with an empty string sends no keys, so Delete is what clears the selected text.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else
        QTest::keyClicks(target, text);
}

// Filled in by answer's error-box step, with the boxes' texts added by the step that follows;
// buttons counts the box's buttons.
struct Refusal {
    bool shown = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString rowsAfter;
    QString columnsAfter;
};

// Types both sizes and clicks OK; a refusal is read and closed, and the
// dialog is then cancelled.
void answer(ModalScript& script, const QString& rows, const QString& columns, Refusal& refusalSeen)
{
    // rows and columns are copied because the handler runs later, during Show; refusalSeen is
    // captured by reference and must live until Show returns.
    script.on<frmNewWindow>([rows, columns](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), rows);
        typeInto(box(d, "txtCol"), columns);
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    script.on<QMessageBox>([&refusalSeen](QMessageBox* m) {
        refusalSeen.shown = true;
        refusalSeen.text = m->text();
        refusalSeen.title = m->windowTitle();
        refusalSeen.icon = m->icon();
        refusalSeen.buttons = int(m->buttons().size());
        // The first button closes the box, and the dialog then comes back for the third step.
        QTest::mouseClick(m->buttons().first(), Qt::LeftButton);
    });
    // Reads the texts the dialog kept after the refusal, then cancels so that Show returns.
    script.on<frmNewWindow>([&refusalSeen](frmNewWindow* d) {
        refusalSeen.rowsAfter = box(d, "txtRows")->text();
        refusalSeen.columnsAfter = box(d, "txtCol")->text();
        QTest::mouseClick(button(d, "cmdCancel"), Qt::LeftButton);
    });
}

} // namespace

// The slots before newDrawsTheEmptyGridOfTheChosenSize test frmNew on its own; that slot and the
// ones after it go through frmMain.
class tst_frmNew : public QObject {
    Q_OBJECT
private slots:
    void theWindowAsDesigned();
    void sizesTyped_data();
    void sizesTyped();
    void boxesTakeThreeCharactersAtMost();
    void refusedThenCancelledChangesNothing();
    void everyShowingStartsAfresh();
    void tabSelectsTheNextBox();
    void enterActsAsOk();
    void escapeAndTheCloseBoxAct_data();
    void escapeAndTheCloseBoxAct();
    void accessKeysMoveToTheBoxes();

    void newDrawsTheEmptyGridOfTheChosenSize();
    void newCancelledKeepsMazeAndView();
    void aLaterNewResizesTheSameMaze();
    void theToolbarRunsNew();
};

void tst_frmNew::theWindowAsDesigned()
{
    frmNew form;
    // Set beforehand so the next check shows that constructing the window clears it.
    form.mazeChanged = true;
    frmNewWindow d(form, nullptr);
    QVERIFY(!form.mazeChanged);
    QCOMPARE(d.windowTitle(), QString("New Maze"));
    QCOMPARE(d.size(), QSize(210, 141));
    // Equal minimum and maximum sizes make the window fixed at 210 by 141.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!d.windowIcon().isNull());

    auto* frame = d.findChild<QGroupBox*>("Frame1");
    QVERIFY(frame);
    QCOMPARE(frame->title(), QString("Maze Dimensions"));
    QCOMPARE(frame->geometry(), QRect(8, 8, 137, 81));
    QCOMPARE(box(&d, "txtRows")->text(), QString("10"));
    QCOMPARE(box(&d, "txtCol")->text(), QString("10"));
    QCOMPARE(box(&d, "txtRows")->parentWidget(), frame);
    QCOMPARE(box(&d, "txtRows")->geometry(), QRect(72, 24, 49, 19));
    QCOMPARE(box(&d, "txtCol")->geometry(), QRect(72, 48, 49, 19));
    QCOMPARE(d.findChild<QLabel*>("lblRows")->text(), QString("&Rows"));
    QCOMPARE(d.findChild<QLabel*>("Label1")->text(), QString("&Columns"));
    // Each label must be wide enough for its text and must end left of the boxes, which start at x
    // 72.
    for (const char* name : {"lblRows", "Label1"}) {
        const QLabel* label = d.findChild<QLabel*>(name);
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
        QVERIFY2(label->geometry().right() < box(&d, "txtRows")->x(), name);
    }
    QCOMPARE(button(&d, "cmdOK")->text(), QString("OK"));
    QCOMPARE(button(&d, "cmdOK")->geometry(), QRect(40, 112, 73, 25));
    QVERIFY(button(&d, "cmdOK")->isDefault());
    QCOMPARE(button(&d, "cmdCancel")->text(), QString("Cancel"));
    QCOMPARE(button(&d, "cmdCancel")->geometry(), QRect(128, 112, 73, 25));
    // The focus goes through the two boxes, OK and Cancel.
    QCOMPARE(nextTabStop(box(&d, "txtRows")), box(&d, "txtCol"));
    QCOMPARE(nextTabStop(box(&d, "txtCol")), button(&d, "cmdOK"));
    QCOMPARE(nextTabStop(button(&d, "cmdOK")), button(&d, "cmdCancel"));
    QCOMPARE(nextTabStop(button(&d, "cmdCancel")), box(&d, "txtRows"));
}

// Both sizes must lie in 3 to 255. A fractional value is cut down, not rounded: 3.5 gives 3 and
// 9.5 gives 9, while 2.6 becomes 2 and is refused. A sign and a trailing point are accepted, but
// an exponent, a comma, letters or a bare sign or point refuse the whole entry.
void tst_frmNew::sizesTyped_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("expectedRows");     // 0: refused
    QTest::addColumn<int>("expectedColumns");

    const QString ten = QStringLiteral("10");
    QTest::newRow("10") << ten << ten << 10 << 10;
    QTest::newRow("3") << "3" << "3" << 3 << 3;
    QTest::newRow("255") << "255" << "255" << 255 << 255;
    QTest::newRow("rows 12, columns 20") << "12" << "20" << 12 << 20;
    QTest::newRow("256 rows") << "256" << ten << 0 << 0;
    QTest::newRow("256 columns") << ten << "256" << 0 << 0;
    QTest::newRow("2.6: below 3") << "2.6" << ten << 0 << 0;
    QTest::newRow("3.5 gives 3") << "3.5" << ten << 3 << 10;
    QTest::newRow("8.5 gives 8") << ten << "8.5" << 10 << 8;
    QTest::newRow("9.5 gives 9") << "9.5" << "9.5" << 9 << 9;
    QTest::newRow("0") << "0" << ten << 0 << 0;
    QTest::newRow("-5") << ten << "-5" << 0 << 0;
    QTest::newRow("+7") << "+7" << ten << 7 << 10;
    QTest::newRow("4.: a point without fraction") << "4." << ten << 4 << 10;
    QTest::newRow("empty rows") << "" << ten << 0 << 0;
    QTest::newRow("empty columns") << ten << "" << 0 << 0;
    QTest::newRow("letters") << "abc" << ten << 0 << 0;
    QTest::newRow("digits then letters") << "12a" << ten << 0 << 0;
    QTest::newRow("a lone sign") << ten << "-" << 0 << 0;
    QTest::newRow("a lone point") << "." << ten << 0 << 0;
    QTest::newRow("an exponent") << "1e2" << ten << 0 << 0;
    QTest::newRow("a decimal comma") << "3,5" << ten << 0 << 0;
}

void tst_frmNew::sizesTyped()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(int, expectedRows);
    QFETCH(int, expectedColumns);

    frmNew form;
    Refusal refusalSeen;
    ModalScript script;
    // Only expectedRows chooses the path; every refused row also has 0 columns.
    if (expectedRows > 0) {
        script.on<frmNewWindow>([rows, columns](frmNewWindow* d) {
            typeInto(box(d, "txtRows"), rows);
            typeInto(box(d, "txtCol"), columns);
            QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
        });
    } else {
        // A refusal leaves the dialog open, so three steps are needed before Show can return.
        answer(script, rows, columns, refusalSeen);
    }
    form.Show(nullptr);
    QVERIFY(script.finished());

    // An accepted entry sets mazeChanged and leaves a maze of the typed size in mazeNew.
    if (expectedRows > 0) {
        QVERIFY(form.mazeChanged);
        QVERIFY(form.mazeNew);
        QCOMPARE(int(form.mazeNew->Rows()), expectedRows);
        QCOMPARE(int(form.mazeNew->Columns()), expectedColumns);
        return;
    }
    QVERIFY(refusalSeen.shown);
    // Every refusal shows the same text, whichever box was wrong.
    QCOMPARE(refusalSeen.text, refusal);
    QCOMPARE(refusalSeen.title, QString("Error"));
    QCOMPARE(refusalSeen.icon, QMessageBox::Critical);
    QCOMPARE(refusalSeen.buttons, 1);
    // The dialog stayed open with the texts as typed.
    QCOMPARE(refusalSeen.rowsAfter, rows);
    QCOMPARE(refusalSeen.columnsAfter, columns);
    QVERIFY(!form.mazeChanged);
    QVERIFY(!form.mazeNew);
}

// The boxes hold three characters at most, so "1000" becomes "100" and "2559" becomes "255"; both
// are in range and are accepted.
void tst_frmNew::boxesTakeThreeCharactersAtMost()
{
    frmNew form;
    ModalScript script;
    script.on<frmNewWindow>([](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "1000");
        typeInto(box(d, "txtCol"), "2559");
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(script.finished());
    QVERIFY(form.mazeChanged);
    QCOMPARE(int(form.mazeNew->Rows()), 100);
    QCOMPARE(int(form.mazeNew->Columns()), 255);
}

void tst_frmNew::refusedThenCancelledChangesNothing()
{
    frmNew form;
    ModalScript first;
    first.on<frmNewWindow>([](frmNewWindow* d) {
        // Only the rows are typed, so the columns keep the default of 10.
        typeInto(box(d, "txtRows"), "7");
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(first.finished());
    // Kept so the second showing can be checked to leave the same maze, with its size unchanged.
    const auto accepted = form.mazeNew;
    QVERIFY(accepted);

    Refusal refusalSeen;
    ModalScript second;
    // 300 is outside the range, so this showing is refused and then cancelled.
    answer(second, "300", "5", refusalSeen);
    form.Show(nullptr);
    QVERIFY(second.finished());
    QVERIFY(refusalSeen.shown);
    QVERIFY(!form.mazeChanged);
    QCOMPARE(form.mazeNew, accepted);
    QCOMPARE(int(accepted->Rows()), 7);
    QCOMPARE(int(accepted->Columns()), 10);
}

// Whatever the last showing left, the next one starts with "10" in both
// boxes and the rows' text selected; the maze made once is resized.
void tst_frmNew::everyShowingStartsAfresh()
{
    frmNew form;
    ModalScript first;
    first.on<frmNewWindow>([](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "20");
        typeInto(box(d, "txtCol"), "30");
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(first.finished());
    const auto made = form.mazeNew;
    // The wall lets the test show that resizing also clears the cells: (1,1) must be blank
    // afterwards.
    made->setPointWall(1, 1);

    QString rows, columns, selected;
    bool focused = false;
    ModalScript second;
    second.on<frmNewWindow>([&](frmNewWindow* d) {
        // The focus lands on the rows box only once the window is active, so the test waits and
        // then polls.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTRY_VERIFY(box(d, "txtRows")->hasFocus());
        focused = true;
        rows = box(d, "txtRows")->text();
        columns = box(d, "txtCol")->text();
        selected = box(d, "txtRows")->selectedText();
        // Only the columns are typed, so the result is 10 by 5, which proves that the rows started
        // at 10 again.
        typeInto(box(d, "txtCol"), "5");
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(second.finished());
    QVERIFY(focused);
    QCOMPARE(rows, QString("10"));
    QCOMPARE(columns, QString("10"));
    QCOMPARE(selected, QString("10"));
    QVERIFY(form.mazeChanged);
    // The same object comes back, resized, rather than a new maze.
    QCOMPARE(form.mazeNew, made);
    QCOMPARE(int(made->Rows()), 10);
    QCOMPARE(int(made->Columns()), 5);
    QCOMPARE(made->getPoint(1, 1), cellBlank);
}

void tst_frmNew::tabSelectsTheNextBox()
{
    frmNew form;
    QString selected;
    bool moved = false;
    ModalScript script;
    script.on<frmNewWindow>([&](frmNewWindow* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTRY_VERIFY(box(d, "txtRows")->hasFocus());
        // Tab moves to the columns box by the tab order checked in theWindowAsDesigned, and Tab
        // focus selects its default "10".
        QTest::keyClick(box(d, "txtRows"), Qt::Key_Tab);
        moved = box(d, "txtCol")->hasFocus();
        selected = box(d, "txtCol")->selectedText();
        QTest::mouseClick(button(d, "cmdCancel"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(script.finished());
    QVERIFY(moved);
    QCOMPARE(selected, QString("10"));
}

void tst_frmNew::enterActsAsOk()
{
    frmNew form;
    ModalScript script;
    script.on<frmNewWindow>([](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "15");
        // Return in a line edit presses the dialog's default button, which is cmdOK.
        QTest::keyClick(box(d, "txtRows"), Qt::Key_Return);
    });
    form.Show(nullptr);
    QVERIFY(script.finished());
    QVERIFY(form.mazeChanged);
    QCOMPARE(int(form.mazeNew->Rows()), 15);
}

void tst_frmNew::escapeAndTheCloseBoxAct_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Escape") << false;
    QTest::newRow("close box") << true;
}

void tst_frmNew::escapeAndTheCloseBoxAct()
{
    QFETCH(bool, closeBox);
    frmNew form;
    // Must come out false: leaving by Escape or the close box clears the flag, and mazeNew stays
    // empty because no maze was ever accepted.
    form.mazeChanged = true;
    ModalScript script;
    script.on<frmNewWindow>([closeBox](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "15");
        if (closeBox)
            DialogTest::closeByCloseBox(d);
        else
            QTest::keyClick(box(d, "txtRows"), Qt::Key_Escape);
    });
    form.Show(nullptr);
    QVERIFY(script.finished());
    QVERIFY(!form.mazeChanged);
    QVERIFY(!form.mazeNew);
}

void tst_frmNew::accessKeysMoveToTheBoxes()
{
    frmNew form;
    bool toColumns = false;
    bool toRows = false;
    ModalScript script;
    script.on<frmNewWindow>([&](frmNewWindow* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Alt+C and Alt+R are the access keys set by the ampersands in "&Columns" and "&Rows";
        // they move the focus to each label's box.
        QTest::keyClick(d, Qt::Key_C, Qt::AltModifier);
        toColumns = box(d, "txtCol")->hasFocus();
        QTest::keyClick(d, Qt::Key_R, Qt::AltModifier);
        toRows = box(d, "txtRows")->hasFocus();
        QTest::mouseClick(button(d, "cmdCancel"), Qt::LeftButton);
    });
    form.Show(nullptr);
    QVERIFY(script.finished());
    QVERIFY(toColumns);
    QVERIFY(toRows);
}

void tst_frmNew::newDrawsTheEmptyGridOfTheChosenSize()
{
    frmMain w;
    ModalScript script;
    script.on<frmNewWindow>([](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "12");
        typeInto(box(d, "txtCol"), "20");
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    menuItem(w, "mnuFileNew")->trigger();
    QVERIFY(script.finished());

    // Accepting from the menu makes the window's maze the dialog's own mazeNew object.
    QCOMPARE(int(w.maze->Rows()), 12);
    QCOMPARE(int(w.maze->Columns()), 20);
    QCOMPARE(w.maze, frmMainTestAccess::newMazeDialog(w).mazeNew);
    const MeshGeometry& mesh = frmMainTestAccess::mesh(w);
    // The expected cell sizes for a 12 by 20 grid on this drawing surface.
    QCOMPARE(mesh.cellWidth, std::int16_t(33));
    QCOMPARE(mesh.cellHeight, std::int16_t(42));
    // The last cell is white and framed, the margin beyond it untouched.
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    QCOMPARE(cellColour(w, 11, 19), QColor(Qt::white));
    // Row 11 and column 19 are the last cell, counted from zero. Its bottom-right pixel is the
    // frame colour, and the pixel to its right is still the background colour.
    const PixelBox last = mesh.cellFrame(11, 19);
    QCOMPARE(pixelAt(surface, last.right, last.bottom), surface->foreColor());
    QCOMPARE(pixelAt(surface, last.right + 1, last.bottom), surface->backColor());
}

void tst_frmNew::newCancelledKeepsMazeAndView()
{
    frmMain w;
    w.maze->setPointWall(3, 3);
    w.Draw_Maze();
    const auto before = w.maze;
    // A copy of the picture is kept so the cancelled New can be shown to leave every pixel as it
    // was.
    const QImage picture = frmMainTestAccess::picMaze(w)->image().copy();

    ModalScript script;
    script.on<frmNewWindow>([](frmNewWindow* d) {
        typeInto(box(d, "txtRows"), "5");
        QTest::mouseClick(button(d, "cmdCancel"), Qt::LeftButton);
    });
    menuItem(w, "mnuFileNew")->trigger();
    QVERIFY(script.finished());
    QCOMPARE(w.maze, before);
    QCOMPARE(w.maze->getPoint(3, 3), cellWall);
    QCOMPARE(frmMainTestAccess::picMaze(w)->image(), picture);
}

void tst_frmNew::aLaterNewResizesTheSameMaze()
{
    frmMain w;
    // Builds a handler that copies its two sizes, so each New gets its own script.
    auto acceptSize = [](const QString& rows, const QString& columns) {
        return [rows, columns](frmNewWindow* d) {
            typeInto(box(d, "txtRows"), rows);
            typeInto(box(d, "txtCol"), columns);
            QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
        };
    };
    {
        ModalScript script;
        script.on<frmNewWindow>(acceptSize("8", "8"));
        menuItem(w, "mnuFileNew")->trigger();
        QVERIFY(script.finished());
    }
    const auto first = w.maze;
    // A wall, an entry and an exit are set and drawn, so the later checks show that a second New
    // clears all three.
    first->setPointWall(0, 0);
    first->setEntryPoint(pointAt(1, 1));
    first->setExitPoint(pointAt(2, 2));
    w.Draw_Maze();
    {
        ModalScript script;
        script.on<frmNewWindow>(acceptSize("6", "9"));
        menuItem(w, "mnuFileNew")->trigger();
        QVERIFY(script.finished());
    }
    // The second New resizes the same maze to 6 by 9 instead of replacing it.
    QCOMPARE(w.maze, first);
    QCOMPARE(int(w.maze->Rows()), 6);
    QCOMPARE(int(w.maze->Columns()), 9);
    QCOMPARE(w.maze->getPoint(0, 0), cellBlank);
    // Only the empty grid is drawn: no wall, no end point.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 9; ++column)
            QCOMPARE(cellColour(w, row, column), QColor(Qt::white));
}

void tst_frmNew::theToolbarRunsNew()
{
    frmMain w;
    bool shown = false;
    ModalScript script;
    // OK is pressed with the default texts, so only the path from the toolbar to the dialog is
    // under test.
    script.on<frmNewWindow>([&shown](frmNewWindow* d) {
        shown = true;
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    });
    toolbarButton(w, "new")->trigger();
    QVERIFY(script.finished());
    QVERIFY(shown);
    // As with the menu item, the window ends up using the dialog's mazeNew.
    QCOMPARE(w.maze, frmMainTestAccess::newMazeDialog(w).mazeNew);
}

// Generates main, which creates the application object and runs every private slot above as a
// test.
QTEST_MAIN(tst_frmNew)
#include "tst_frmNew.moc"

/*
 * Drives the search-algorithm dialog through scripted modal showings and checks what it writes
 * into a maze held by a shared pointer. Each test builds an objMaze, hands the pointer to the
 * dialog and calls exec. showOnce arms a ModalScript whose handler records which of the three
 * radio buttons was checked when the dialog appeared, then runs a user action built by chooseThen
 * or pressCancel. The tests then compare the maze's SrchAlgorithm code and the selection carried
 * into later showings of the same dialog object. Together they show that OK and Cancel keep the
 * selection, that the close box resets it to the first option, and that OK writes into whichever
 * maze the caller's pointer holds at that moment.
 */
#include "DialogTestSupport.h"
#include "frmAlgorithm.h"
#include "objMaze.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

using DialogTest::ModalScript;

namespace {

// One showing: what was selected when it appeared, then what the user does.
struct Showing {
    // Stays -1 if the script handler never ran, so a showing that never appeared cannot pass a
    // check for option 0.
    int selectedAtStart = -1;
    // True only when the script ran all its steps, did not time out, and the dialog is hidden
    // after exec returns.
    bool ended = false;
};

// Returns the index of the first checked radio button among the three, or -1 when none is checked.
int selectedOption(const frmAlgorithm& dialog)
{
    for (int i = 0; i < 3; ++i) {
        if (dialog.optAlgo[i]->isChecked())
            return i;
    }
    return -1;
}

// exec blocks until the user action closes the dialog, and the handler reads the selection before
// that action changes it.
Showing showOnce(frmAlgorithm& dialog, const std::function<void(frmAlgorithm*)>& user)
{
    Showing result;
    ModalScript script;
    script.on<frmAlgorithm>([&](frmAlgorithm* shown) {
        result.selectedAtStart = selectedOption(*shown);
        user(shown);
    });
    dialog.exec();
    // A dialog closed by the script's timeout rather than by the user action counts as not ended.
    result.ended = script.finished() && !script.timedOut() && !dialog.isVisible();
    return result;
}

// On the round mark: a radio button answers clicks on its mark and caption only.
void choose(QRadioButton* option)
{
    // For a button 20 pixels high the click lands at (7, 10), on the mark whatever the caption's
    // width.
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(7, option->height() / 2));
}

// Builds a user action from an option index and a pointer to the member naming the closing button.
// For example, chooseThen(2, &frmAlgorithm::cmdOK) clicks A* and then OK. An index below 0 skips
// the choice and presses the button on the selection as it stands.
std::function<void(frmAlgorithm*)> chooseThen(int option, QPushButton* frmAlgorithm::*button)
{
    return [option, button](frmAlgorithm* shown) {
        if (option >= 0)
            choose(shown->optAlgo[option]);
        // The member pointer is resolved on the dialog being shown, so one action works for any
        // frmAlgorithm.
        QTest::mouseClick(shown->*button, Qt::LeftButton);
    };
}

void pressCancel(frmAlgorithm* shown)
{
    QTest::mouseClick(shown->cmdCancel, Qt::LeftButton);
}

} // namespace

class tst_frmAlgorithm : public QObject {
    Q_OBJECT
private slots:
    void loadsWithItsDesign();
    void okWritesTheChosenCode_data();
    void okWritesTheChosenCode();
    void cancelKeepsTheMazeAndTheSelection();
    void closeBoxStartsAfresh();
    void okWritesIntoTheCurrentMaze();
    void enterAndEscapeDoNothing();
    void okWithoutAMazeOnlyHides();
};

void tst_frmAlgorithm::loadsWithItsDesign()
{
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    frmAlgorithm dialog(maze);
    QCOMPARE(dialog.windowTitle(), QString("Search Algorithm"));
    QCOMPARE(dialog.size(), QSize(143, 104));
    QCOMPARE(dialog.lblAlgo->text(), QString("Search Algorithm"));
    QVERIFY(dialog.lblAlgo->font().bold());
    QVERIFY(dialog.lblAlgo->alignment() & Qt::AlignHCenter);
    QCOMPARE(dialog.optAlgo[0]->text(), QString("Breadth First"));
    QCOMPARE(dialog.optAlgo[1]->text(), QString("Depth First"));
    QCOMPARE(dialog.optAlgo[2]->text(), QString("A*"));
    // A fresh dialog has the first option checked.
    QCOMPARE(selectedOption(dialog), 0);
    // Neither button is default or auto-default, so Return and Enter have no button to press;
    // enterAndEscapeDoNothing relies on this.
    for (QPushButton* button : {dialog.cmdOK, dialog.cmdCancel}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(dialog.cmdOK->text(), QString("OK"));
    QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
    // Every control lies inside the window.
    for (const QWidget* child : dialog.findChildren<QWidget*>())
        QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void tst_frmAlgorithm::okWritesTheChosenCode_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("expected");
    // Columns: the maze's code before showing, the option index clicked (-1 clicks none), and the
    // code expected after OK.
    QTest::newRow("A*") << srchBreadth << 2 << srchAStar;
    QTest::newRow("depth first") << srchBreadth << 1 << srchDepth;
    QTest::newRow("breadth first over A*") << srchAStar << 0 << srchBreadth;
    // The maze holds srchDepth, yet OK on the untouched dialog writes srchBreadth, because the
    // dialog shows option 0 rather than the maze's code.
    QTest::newRow("untouched first showing") << srchDepth << -1 << srchBreadth;
}

void tst_frmAlgorithm::okWritesTheChosenCode()
{
    QFETCH(int, before);
    QFETCH(int, option);
    QFETCH(int, expected);
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    maze->setSrchAlgorithm(before);
    frmAlgorithm dialog(maze);
    const Showing shown = showOnce(dialog, chooseThen(option, &frmAlgorithm::cmdOK));
    QVERIFY(shown.ended);
    // Every row starts on option 0, even where the maze held srchAStar or srchDepth.
    QCOMPARE(shown.selectedAtStart, 0);
    QCOMPARE(maze->SrchAlgorithm(), expected);
}

void tst_frmAlgorithm::cancelKeepsTheMazeAndTheSelection()
{
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    maze->setSrchAlgorithm(srchDepth);
    frmAlgorithm dialog(maze);

    QVERIFY(showOnce(dialog, chooseThen(2, &frmAlgorithm::cmdCancel)).ended);
    QCOMPARE(maze->SrchAlgorithm(), srchDepth);

    // OK and Cancel only hide: the next showing keeps the selection, which is
    // not brought into line with the maze either.
    const Showing next = showOnce(dialog, pressCancel);
    QVERIFY(next.ended);
    // The A* choice from the cancelled showing is still checked at the next one.
    QCOMPARE(next.selectedAtStart, 2);
    QCOMPARE(maze->SrchAlgorithm(), srchDepth);
}

void tst_frmAlgorithm::closeBoxStartsAfresh()
{
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    maze->setSrchAlgorithm(srchDepth);
    frmAlgorithm dialog(maze);

    QVERIFY(showOnce(dialog, chooseThen(2, &frmAlgorithm::cmdOK)).ended);
    QCOMPARE(maze->SrchAlgorithm(), srchAStar);

    const Showing closed = showOnce(dialog, [](frmAlgorithm* shown) {
        choose(shown->optAlgo[1]);
        DialogTest::closeByCloseBox(shown);
    });
    QVERIFY(closed.ended);
    // The selection at the start is still A*, from the OK before.
    QCOMPARE(closed.selectedAtStart, 2);
    QCOMPARE(maze->SrchAlgorithm(), srchAStar);

    const Showing next = showOnce(dialog, pressCancel);
    QVERIFY(next.ended);
    // After the close box the selection is back to option 0, unlike after OK or Cancel.
    QCOMPARE(next.selectedAtStart, 0);
}

void tst_frmAlgorithm::okWritesIntoTheCurrentMaze()
{
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    // Keeps the first maze alive so its code can still be read after the variable is reassigned.
    const std::shared_ptr<objMaze> first = maze;
    frmAlgorithm dialog(maze);

    // The main window takes another maze (File New, Open) between showings.
    maze = std::make_shared<objMaze>();
    QVERIFY(showOnce(dialog, chooseThen(1, &frmAlgorithm::cmdOK)).ended);
    // The code lands in the new maze and the first one keeps srchBreadth. This holds only if the
    // dialog goes through the caller's variable when OK is pressed, not through a maze taken at
    // construction.
    QCOMPARE(maze->SrchAlgorithm(), srchDepth);
    QCOMPARE(first->SrchAlgorithm(), srchBreadth);
}

void tst_frmAlgorithm::enterAndEscapeDoNothing()
{
    std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    maze->setSrchAlgorithm(srchDepth);
    frmAlgorithm dialog(maze);
    // Becomes false as soon as any key press hides the dialog, and stays false.
    bool open = true;
    const Showing shown = showOnce(dialog, [&](frmAlgorithm* w) {
        // Keys go first to the focused A* radio button and then to the focused OK button, since a
        // focused button is where Return would act.
        for (QWidget* focus : {static_cast<QWidget*>(w->optAlgo[2]), static_cast<QWidget*>(w->cmdOK)}) {
            focus->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(focus, key);
                open = open && w->isVisible();
            }
        }
        // If a key already closed the dialog, Cancel is skipped and the QVERIFY2 below reports the
        // failure.
        if (open)
            pressCancel(w);
    });
    QVERIFY(shown.ended);
    QVERIFY2(open, "Enter or Escape closed the dialog");
    QCOMPARE(maze->SrchAlgorithm(), srchDepth);
}

void tst_frmAlgorithm::okWithoutAMazeOnlyHides()
{
    std::shared_ptr<objMaze> maze;
    frmAlgorithm dialog(maze);
    QVERIFY(showOnce(dialog, chooseThen(2, &frmAlgorithm::cmdOK)).ended);
    // The pointer stays empty, so OK without a maze creates none.
    QVERIFY(!maze);
}

QTEST_MAIN(tst_frmAlgorithm)
#include "tst_frmAlgorithm.moc"

/*
 * Tests the main window's Open, Save and Import commands and its algorithm dialog, with the file
 * dialog swapped for a fake that records each request and gives back a scripted answer. init
 * builds a drawn 5 by 5 maze and paints a marker over one open cell, so a later check can tell
 * whether a command redrew the view; cleanup puts back the former dialog API and application
 * folder. Each test reaches a command through run by menu, shortcut or toolbar, answers modal
 * boxes through a ModalScript, and then compares describe() strings, folder listings, file bytes
 * and view colours against expected ones.
 */
#include "UiTestSupport.h"

#include "FileDialogApi.h"
#include "OpenFileNameRequest.h"
#include "QtFileDialogApi.h"
#include "applicationFolder.h"
#include "frmAlgorithm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using DialogTest::FakeFileDialogs;
using DialogTest::ModalScript;
using namespace UiTest;
using namespace std::string_literals;

namespace {

// Painted over one open cell before a command, so that a redraw shows.
constexpr std::uint32_t marker = 0x808080;

// The s suffix builds a std::string that keeps the embedded NULs; a plain char pointer would end
// the string at the first one. The list holds description and pattern pairs, each part ended by
// NUL, with one more NUL closing the list; the tests number the pairs from 1, and pair 3 is one
// this filter lacks.
const std::string mazeFilterStored = "Maze Text files(*.mtf)\0*.mtf\0Maze Prolog files(*.mpf)\0*.mpf\0\0"s;
// One pair only, so an import request offers a single choice.
const std::string importFilterStored = "Text files(*.txt)\0*.txt\0\0"s;

QString fixture(const QString& name)
{
    // MAZE_FIXTURES must expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(MAZE_FIXTURES "/") + name;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives "<missing>" rather than empty bytes, so it cannot pass for an empty
    // file in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy fails when the target exists, so each copy needs a fresh name; the copy is then
    // set to owner read and write, whatever the fixture's own permissions.
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Temporary files included: a writer must not leave one behind.
QStringList entries(const QString& folder)
{
    // Sorted by name so the list compares with an expected one in a fixed order; System also lists
    // named pipes and other special files.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string bytes(const QString& path)
{
    // encodeName gives the path in the local 8-bit file name encoding, the form the maze code
    // takes paths in.
    return QFile::encodeName(path).toStdString();
}

std::string beforeFirstNul(const std::string& buffer)
{
    // When there is no NUL, find returns npos and substr keeps the whole string.
    return buffer.substr(0, buffer.find('\0'));
}

// Size, cells, end points and algorithm, the parts the file commands move.
QString describe(objMaze& m)
{
    // Example for the maze of init: "5x5 " and then five letters per row, each row closed by '/',
    // with W in the middle of the third row for the wall, then " entry 1,0 exit 3,4 algorithm" and
    // its number.
    QString text = QStringLiteral("%1x%2 ").arg(m.Rows()).arg(m.Columns());
    for (int y = 0; y < m.Rows(); ++y) {
        for (int x = 0; x < m.Columns(); ++x)
            text += m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall ? 'W' : 'B';
        text += '/';
    }
    // Points are printed row first, as "Y,X", or "none" for a missing end point.
    auto at = [](const std::shared_ptr<Point>& p) {
        return p ? QStringLiteral("%1,%2").arg(p->Y()).arg(p->X()) : QStringLiteral("none");
    };
    return text + " entry " + at(m.entryPoint()) + " exit " + at(m.exitPoint()) + " algorithm "
           + QString::number(m.SrchAlgorithm());
}

QString describeFile(const QString& path)
{
    objMaze m;
    // The result of readText is ignored: a file that fails to read is described as whatever the
    // fresh maze holds afterwards.
    m.readText(bytes(path));
    return describe(m);
}

// Empty when every cell of the view shows the maze as Draw_Maze paints it.
QString viewMismatch(frmMain& w)
{
    // The colour a cell should show is chosen in the order open, wall, entry, exit, so a later
    // choice wins; an exit on the entry's cell must show the exit colour.
    objMaze& m = *w.maze;
    for (int y = 0; y < m.Rows(); ++y) {
        for (int x = 0; x < m.Columns(); ++x) {
            std::uint32_t expected = 0xFFFFFF;
            if (m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                expected = w.WallClr;
            if (m.entryPoint() && m.entryPoint()->X() == x && m.entryPoint()->Y() == y)
                expected = w.EntryClr;
            if (m.exitPoint() && m.exitPoint()->X() == x && m.exitPoint()->Y() == y)
                expected = w.ExitClr;
            // cellColour takes the row before the column; the first cell that differs is named, so
            // a failure points at it.
            if (cellColour(w, y, x) != painted(expected))
                return QStringLiteral("row %1 column %2").arg(y).arg(x);
        }
    }
    return {};
}

std::shared_ptr<Point> pointAt(std::uint8_t x, std::uint8_t y)
{
    // x is the column and y the row, so pointAt(0, 1) is described as "1,0".
    auto p = std::make_shared<Point>();
    p->setX(x);
    p->setY(y);
    return p;
}

// The three ways run can reach a command.
enum class Route { Menu, Shortcut, Toolbar };

// What a message box showed; defaultButton is NoButton when the box has no default.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// A step of the script: the next modal window is a message box, which is
// recorded in seen and answered with the button.
void answerBox(ModalScript& script, std::vector<SeenBox>& seen, QMessageBox::StandardButton answer)
{
    // seen is captured by reference, so the vector must outlive every showing the script can
    // answer; each test keeps both in one scope.
    script.on<QMessageBox>([&seen, answer](QMessageBox* box) {
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                        box->standardButton(box->defaultButton())});
        // A box without that button fails the checks on seen, not the run.
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->done(0);
    });
}

// Empty when seen holds exactly the one critical message of a failed file
// command, naming the file and the reason.
QString failureMismatch(const std::vector<SeenBox>& seen, const QString& command, const QString& file,
                        const QString& reason)
{
    // Example: a save into a missing folder must give exactly one box titled "Can not save" with
    // the text "Could not save <path>: No such file or directory." and only an Ok button.
    if (seen.size() != 1)
        return QStringLiteral("%1 message boxes").arg(seen.size());
    const SeenBox& box = seen.front();
    const QString text = QStringLiteral("Could not %1 %2: %3.").arg(command, file, reason);
    // On a mismatch the title and text that did appear are returned, so the test failure shows
    // them.
    if (box.title != "Can not " + command || box.text != text || box.icon != QMessageBox::Critical
        || box.buttons != QMessageBox::StandardButtons(QMessageBox::Ok))
        return box.title + " / " + box.text;
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Route)

class tst_FileCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachCommandAsksWithItsOwnRequest_data();
    void eachCommandAsksWithItsOwnRequest();
    void aCommandNeverReusesTheLastAnswer();
    void openReadsInTheFormatOfTheChosenPair_data();
    void openReadsInTheFormatOfTheChosenPair();
    void openTellsAFailedReadAndRedraws_data();
    void openTellsAFailedReadAndRedraws();
    void saveWritesInTheFormatOfTheChosenPair_data();
    void saveWritesInTheFormatOfTheChosenPair();
    void saveTellsAFailure_data();
    void saveTellsAFailure();
    void saveWithoutBothEndPointsOpensNoDialog_data();
    void saveWithoutBothEndPointsOpensNoDialog();
    void importConvertsIntoTheApplicationFolder();
    void importAsksBeforeReplacingAnOutput_data();
    void importAsksBeforeReplacingAnOutput();
    void importTellsAFailureAndReadsNothing_data();
    void importTellsAFailureAndReadsNothing();
    void saveThroughTheRealDialog();
    void algorithmDialogWritesIntoTheCurrentMaze();

private:
    // Fails the test for a command name not in its table.
    void run(const QString& command, Route route);
    // True while cell 0,0 still shows the marker painted by init; any redraw paints that open cell
    // over with its own colour.
    bool markerStays() const { return cellColour(*w, 0, 0) == painted(marker); }

    // Owned by the test: made in init, deleted in cleanup.
    frmMain* w = nullptr;
    std::unique_ptr<QTemporaryDir> appFolder;
    std::unique_ptr<QTemporaryDir> elsewhere;
    FakeFileDialogs fake;
    // The dialog API that was active before init, put back in cleanup.
    FileDialogApi* previousDialogs = nullptr;
    // describe() of the maze as init left it, for checks that a command changed nothing.
    QString startMaze;
};

// A 5 by 5 maze with a wall, an entry and an exit, drawn, with the marker
// over the open cell at the top left.
void tst_FileCommands::init()
{
    // New folders for every test, so the application folder starts empty and entries() of it can
    // be compared with an empty list.
    appFolder = std::make_unique<QTemporaryDir>();
    elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(appFolder->isValid() && elsewhere->isValid());
    setApplicationFolder(bytes(appFolder->path()));
    fake.reset();
    // setActive hands back the former API, kept so cleanup can restore it.
    previousDialogs = FileDialogApi::setActive(&fake);

    w = new frmMain;
    w->maze->setColumns(5);
    w->maze->setRows(5);
    w->maze->setPointWall(2, 2);
    w->maze->setEntryPoint(pointAt(0, 1));
    w->maze->setExitPoint(pointAt(4, 3));
    // The marker must come after Draw_Maze, which would paint over it.
    w->Draw_Maze();
    w->Fill_Square(0, 0, marker);
    // Taken after all setup, so it matches the maze as tests find it.
    startMaze = describe(*w->maze);
    w->show();
    // The window must be active before a test sends it a shortcut key.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void tst_FileCommands::cleanup()
{
    // Undoes init in reverse order: window first, then the dialog API, the application folder and
    // both temporary folders.
    delete w;
    w = nullptr;
    FileDialogApi::setActive(previousDialogs);
    setApplicationFolder("");
    appFolder.reset();
    elsewhere.reset();
}

void tst_FileCommands::run(const QString& command, Route route)
{
    // Import has no toolbar button, so only Open and Save may be run by Route::Toolbar; the data
    // rows hold to that.
    const struct {
        const char* command;
        const char* item;
        Qt::Key key;
        const char* button;
    } commands[] = {
        {"Open", "mnuFileOpen", Qt::Key_O, "open"},
        {"Save", "mnuFileSave", Qt::Key_S, "save"},
        {"Import", "mnuFileImport", Qt::Key_I, nullptr},
    };
    for (const auto& c : commands) {
        if (command != QLatin1String(c.command))
            continue;
        switch (route) {
        case Route::Menu:
            menuItem(*w, c.item)->trigger();
            return;
        case Route::Shortcut:
            // The shortcut is the command's key with Ctrl, sent to the active window.
            QTest::keyClick(w, c.key, Qt::ControlModifier);
            return;
        case Route::Toolbar: {
            auto* toolbar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
            // Clicks the button the toolbar named "Toolbar1" shows for the command's action.
            QTest::mouseClick(toolbar->widgetForAction(toolbarButton(*w, c.button)), Qt::LeftButton);
            return;
        }
        }
    }
    QFAIL("unknown command");
}

// Every way to a command asks once with its own settings; a cancel then
// reads, writes, converts and redraws nothing.
void tst_FileCommands::eachCommandAsksWithItsOwnRequest_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<int>("flags");
    const QByteArray mazeFilter = QByteArray::fromStdString(mazeFilterStored);
    const QByteArray importFilter = QByteArray::fromStdString(importFilterStored);
    // Open and Import use the same flags and Save its own; the numbers are compared with the
    // request as they stand.
    QTest::newRow("Open, menu") << "Open" << Route::Menu << false << "Open" << mazeFilter << 6144;
    QTest::newRow("Open, Ctrl+O") << "Open" << Route::Shortcut << false << "Open" << mazeFilter << 6144;
    QTest::newRow("Open, toolbar") << "Open" << Route::Toolbar << false << "Open" << mazeFilter << 6144;
    QTest::newRow("Save, menu") << "Save" << Route::Menu << true << "Save" << mazeFilter << 2;
    QTest::newRow("Save, Ctrl+S") << "Save" << Route::Shortcut << true << "Save" << mazeFilter << 2;
    QTest::newRow("Save, toolbar") << "Save" << Route::Toolbar << true << "Save" << mazeFilter << 2;
    QTest::newRow("Import, menu") << "Import" << Route::Menu << false << "Import" << importFilter << 6144;
    QTest::newRow("Import, Ctrl+I") << "Import" << Route::Shortcut << false << "Import" << importFilter << 6144;
}

void tst_FileCommands::eachCommandAsksWithItsOwnRequest()
{
    QFETCH(QString, command);
    QFETCH(Route, route);
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QByteArray, filter);
    QFETCH(int, flags);

    run(command, route);

    QCOMPARE(fake.calls.size(), std::size_t(1));
    const FakeFileDialogs::Call& call = fake.calls.front();
    QCOMPARE(call.save, save);
    QCOMPARE(QString::fromStdString(call.request.lpstrTitle), title);
    QCOMPARE(QByteArray::fromStdString(call.request.lpstrFilter), filter);
    QCOMPARE(call.request.Flags, flags);
    // Each request starts in the application folder, at pair 1, with an empty name up to the first
    // NUL of the file buffer, no default extension and no owner window.
    QCOMPARE(call.request.lpstrInitialDir, bytes(appFolder->path()));
    QCOMPARE(call.request.nFilterIndex, 1);
    QCOMPARE(beforeFirstNul(call.request.lpstrFile), ""s);
    QCOMPARE(call.request.lpstrDefExt, ""s);
    QCOMPARE(call.request.hwndOwner, 0);

    // Nothing chosen, so the maze, the folder and the marker must all stay as init left them.
    QCOMPARE(describe(*w->maze), startMaze);
    QCOMPARE(entries(appFolder->path()), QStringList());
    QVERIFY(markerStays());
}

void tst_FileCommands::aCommandNeverReusesTheLastAnswer()
{
    const QString file = elsewhere->filePath("maze.mpf");
    QVERIFY(copyFile(fixture("filecommands/maze-facts.mpf"), file));
    // The first request is answered with a file and pair 2; the second, cancelled, must still
    // start at pair 1 with an empty name, so no earlier answer is carried into a later request.
    fake.choose(bytes(file), 2);
    run("Open", Route::Menu);
    fake.cancel();
    run("Open", Route::Menu);

    QCOMPARE(fake.calls.size(), std::size_t(2));
    QCOMPARE(fake.calls[1].request.nFilterIndex, 1);
    QCOMPARE(beforeFirstNul(fake.calls[1].request.lpstrFile), ""s);
}

void tst_FileCommands::openReadsInTheFormatOfTheChosenPair_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<int>("pair");
    QTest::newRow("maze text file named .mpf, first pair") << "filecommands/maze.mtf" << "maze.mpf" << 1;
    QTest::newRow("fact file named .mtf, second pair") << "filecommands/maze-facts.mpf" << "maze.mtf" << 2;
}

void tst_FileCommands::openReadsInTheFormatOfTheChosenPair()
{
    QFETCH(QString, source);
    QFETCH(QString, chosenName);
    QFETCH(int, pair);
    const QString file = elsewhere->filePath(chosenName);
    QVERIFY(copyFile(fixture(source), file));
    const QString expected = describeFile(fixture("filecommands/maze.mtf"));
    // The fixture must differ from the start maze, or a read that did nothing would pass.
    QVERIFY(expected != startMaze);
    const objMaze* before = w->maze.get();

    fake.choose(bytes(file), pair);
    run("Open", Route::Menu);

    // The read fills the window's existing maze object rather than swapping in a new one.
    QCOMPARE(w->maze.get(), before);
    QCOMPARE(describe(*w->maze), expected);
    QCOMPARE(viewMismatch(*w), QString());
    // Opening leaves the chosen file byte for byte as it was.
    QCOMPARE(readBytes(file), readBytes(fixture(source)));
}

// The view shows whatever the read left, even when it read nothing; a read
// that failed is then told with its reason.
void tst_FileCommands::openTellsAFailedReadAndRedraws_data()
{
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("reason");
    // The pair chosen, not the name's ending, picks the reader, so each pair fails with its own
    // reason.
    QTest::newRow("first pair") << 1 << "line 1 gives a size outside 1 to 255";
    QTest::newRow("second pair") << 2 << "the file has no numrows or no numcols line";
    // Pair 3 reads nothing and shows no box, yet the view is still redrawn.
    QTest::newRow("a pair the filter lacks: nothing read") << 3 << QString();
}

void tst_FileCommands::openTellsAFailedReadAndRedraws()
{
    QFETCH(int, pair);
    QFETCH(QString, reason);
    const QString file = elsewhere->filePath("broken.mtf");
    QVERIFY(copyFile(fixture("filecommands/not-a-maze.mtf"), file));

    fake.choose(bytes(file), pair);
    ModalScript script;
    std::vector<SeenBox> seen;
    // Registered before run, since the box is modal and run does not return until it closes.
    answerBox(script, seen, QMessageBox::Ok);
    run("Open", Route::Menu);

    QCOMPARE(fake.calls.size(), std::size_t(1));
    // The marker is gone in every row: the view is redrawn even when nothing was read.
    QVERIFY(!markerStays());
    QCOMPARE(viewMismatch(*w), QString());
    if (reason.isEmpty())
        QVERIFY(seen.empty());
    else
        QCOMPARE(failureMismatch(seen, "open", file, reason), QString());
}

void tst_FileCommands::saveWritesInTheFormatOfTheChosenPair_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named .mpf, first pair: maze text") << "saved.mpf" << 1 << "filecommands/maze.mtf";
    QTest::newRow("named .mtf, second pair: facts with the flag lines")
        << "saved.mtf" << 2 << "filecommands/maze-facts.mpf";
    QTest::newRow("a pair the filter lacks: nothing") << "saved.mtf" << 3 << QString();
}

// The maze of the fixtures: 3 rows by 4 columns, entry placed by the user,
// exit not, so the flag lines differ.
void tst_FileCommands::saveWritesInTheFormatOfTheChosenPair()
{
    QFETCH(QString, chosenName);
    QFETCH(int, pair);
    QFETCH(QString, expected);
    // The fixture maze with the entry marked as placed by the user and the exit not, so a fact
    // save matches maze-facts.mpf byte for byte.
    QVERIFY(w->maze->readText(bytes(fixture("filecommands/maze.mtf"))));
    w->maze->setEntryPointChanged(true);
    w->maze->setExitPointChanged(false);
    const QString mazeBefore = describe(*w->maze);
    const QString file = elsewhere->filePath(chosenName);

    fake.choose(bytes(file), pair);
    run("Save", Route::Menu);

    QCOMPARE(fake.calls.size(), std::size_t(1));
    if (expected.isEmpty()) {
        // Pair 3 writes no file at all.
        QCOMPARE(entries(elsewhere->path()), QStringList());
    } else {
        QCOMPARE(entries(elsewhere->path()), QStringList{chosenName});
        QCOMPARE(readBytes(file), readBytes(fixture(expected)));
    }
    QCOMPARE(describe(*w->maze), mazeBefore);
    QVERIFY(markerStays());
}

// A save that fails says so and leaves the folder as it was.
void tst_FileCommands::saveTellsAFailure_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that does not exist, maze text") << "missing/saved.mtf" << 1 << "No such file or directory";
    QTest::newRow("a folder of the chosen name, maze facts") << "taken.mpf" << 2 << "it is not an ordinary file";
}

void tst_FileCommands::saveTellsAFailure()
{
    QFETCH(QString, chosenName);
    QFETCH(int, pair);
    QFETCH(QString, reason);
    // Made in every row; only the second row chooses it as its file name.
    QVERIFY(QDir(elsewhere->path()).mkdir("taken.mpf"));
    const QString file = elsewhere->filePath(chosenName);

    fake.choose(bytes(file), pair);
    ModalScript script;
    std::vector<SeenBox> seen;
    answerBox(script, seen, QMessageBox::Ok);
    run("Save", Route::Menu);

    QCOMPARE(failureMismatch(seen, "save", file, reason), QString());
    // Afterwards only the empty folder is there: no file and no temporary file left behind.
    QCOMPARE(QDir(elsewhere->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"taken.mpf"});
    QVERIFY(QDir(elsewhere->filePath("taken.mpf")).isEmpty());
    QCOMPARE(describe(*w->maze), startMaze);
    QVERIFY(markerStays());
}

void tst_FileCommands::saveWithoutBothEndPointsOpensNoDialog_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("exit");
    QTest::newRow("neither") << false << false;
    QTest::newRow("entry only") << true << false;
    QTest::newRow("exit only") << false << true;
}

void tst_FileCommands::saveWithoutBothEndPointsOpensNoDialog()
{
    QFETCH(bool, entry);
    QFETCH(bool, exit);
    // Each row removes the end points it lacks, both in the "neither" row.
    if (!entry)
        w->maze->setEntryPoint(nullptr);
    if (!exit)
        w->maze->setExitPoint(nullptr);

    ModalScript script;
    std::vector<SeenBox> seen;
    answerBox(script, seen, QMessageBox::Ok);
    run("Save", Route::Menu);

    // The script finished, so the box was shown and answered; fake.calls being empty shows no file
    // dialog was asked for.
    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].title, QString("Can not save"));
    QCOMPARE(seen[0].text, QString("Entry or exit point not set!"));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(fake.calls.empty());
    QCOMPARE(entries(appFolder->path()), QStringList());
    QVERIFY(markerStays());
}

// The converted file lands in the application's folder under the chosen name
// with every ".txt" turned into ".mtf", and is read from there.
void tst_FileCommands::importConvertsIntoTheApplicationFolder()
{
    // The double ending shows that every ".txt" in the name is turned into ".mtf", giving
    // "a.mtf.mtf".
    const QString file = elsewhere->filePath("a.txt.txt");
    QVERIFY(copyFile(fixture("import/maze12x10.txt"), file));
    const QString expected = describeFile(fixture("import/maze12x10.mtf"));
    QVERIFY(expected != startMaze);

    fake.choose(bytes(file), 1);
    run("Import", Route::Menu);

    QCOMPARE(entries(appFolder->path()), QStringList{"a.mtf.mtf"});
    QCOMPARE(readBytes(appFolder->filePath("a.mtf.mtf")), readBytes(fixture("import/maze12x10.mtf")));
    // The chosen input stays as it was.
    QCOMPARE(readBytes(file), readBytes(fixture("import/maze12x10.txt")));
    QCOMPARE(describe(*w->maze), expected);
    QCOMPARE(viewMismatch(*w), QString());
}

// A converted file of the same name in the application's folder is replaced
// only when the user agrees; No, the default, ends the command there. A link
// of that name counts, also one to a file that is gone.
void tst_FileCommands::importAsksBeforeReplacingAnOutput_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<bool>("danglingLink");
    QTest::newRow("No") << false << false;
    QTest::newRow("Yes") << true << false;
    QTest::newRow("No, over a link to a file that is gone") << false << true;
}

void tst_FileCommands::importAsksBeforeReplacingAnOutput()
{
    QFETCH(bool, agree);
    QFETCH(bool, danglingLink);
    const QString file = elsewhere->filePath("maze.txt");
    QVERIFY(copyFile(fixture("import/maze12x10.txt"), file));
    const QString output = appFolder->filePath("maze.mtf");
    // A symbolic link with the relative target "gone.mtf", which does not exist in the application
    // folder.
    if (danglingLink)
        QVERIFY(QFile::link("gone.mtf", output));
    else
        QVERIFY(copyFile(fixture("filecommands/maze.mtf"), output));

    fake.choose(bytes(file), 1);
    ModalScript script;
    std::vector<SeenBox> seen;
    answerBox(script, seen, agree ? QMessageBox::Yes : QMessageBox::No);
    // Only one box is expected; this Ok step answers a failure box should one appear, and the size
    // check on seen then catches it.
    answerBox(script, seen, QMessageBox::Ok);
    run("Import", Route::Menu);

    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].title, QString("Import"));
    QCOMPARE(seen[0].text, output + " already exists.\nDo you want to replace it?");
    QCOMPARE(seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen[0].defaultButton, QMessageBox::No);
    QCOMPARE(entries(appFolder->path()), QStringList{"maze.mtf"});
    if (agree) {
        QCOMPARE(readBytes(output), readBytes(fixture("import/maze12x10.mtf")));
        QCOMPARE(describe(*w->maze), describeFile(fixture("import/maze12x10.mtf")));
        QCOMPARE(viewMismatch(*w), QString());
    } else {
        if (danglingLink)
            QCOMPARE(QFileInfo(output).symLinkTarget(), appFolder->filePath("gone.mtf"));
        else
            QCOMPARE(readBytes(output), readBytes(fixture("filecommands/maze.mtf")));
        QCOMPARE(describe(*w->maze), startMaze);
        QVERIFY(markerStays());
    }
}

// An import that fails says why and reads nothing: neither a converted file
// left from before, which stays byte for byte, nor the chosen file itself.
void tst_FileCommands::importTellsAFailureAndReadsNothing_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<bool>("inApplicationFolder");
    QTest::addColumn<QByteArray>("plain");   // empty: a named pipe
    QTest::addColumn<QString>("formerOutput");
    QTest::addColumn<QString>("reason");
    const QByteArray maze = readBytes(fixture("import/maze12x10.txt"));
    // A file in the application folder with the right content still fails on its name; the next
    // row shows the check on ".txt" is case sensitive.
    QTest::newRow("a name without .txt: the solver") << "maze.exe" << true << maze << QString()
                                                     << "its name does not end in \".txt\"";
    QTest::newRow("a name in capitals") << "MAZE.TXT" << true << maze << QString()
                                        << "its name does not end in \".txt\"";
    // A header and only one row of cells, so conversion stops before row 2.
    QTest::newRow("a conversion that fails, over a former output")
        << "case.txt" << false << QByteArray("3,2\r\n***\r\n") << "case.mtf"
        << "the file ends before row 2 of the maze";
    QTest::newRow("an input that cannot be opened, over a former output")
        << "pipe.txt" << false << QByteArray() << "pipe.mtf" << "it is not an ordinary file";
}

void tst_FileCommands::importTellsAFailureAndReadsNothing()
{
    QFETCH(QString, chosenName);
    QFETCH(bool, inApplicationFolder);
    QFETCH(QByteArray, plain);
    QFETCH(QString, formerOutput);
    QFETCH(QString, reason);
    const QString file = (inApplicationFolder ? appFolder : elsewhere)->filePath(chosenName);
    if (plain.isEmpty()) {
        // A named pipe holds no bytes to check afterwards, hence the empty plain value; the import
        // must refuse it as not an ordinary file.
        QCOMPARE(::mkfifo(bytes(file).c_str(), 0600), 0);
    } else {
        QFile input(file);
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(plain) == plain.size());
    }
    if (!formerOutput.isEmpty())
        QVERIFY(copyFile(fixture("filecommands/maze.mtf"), appFolder->filePath(formerOutput)));
    const QStringList folderBefore = entries(appFolder->path());

    fake.choose(bytes(file), 1);
    ModalScript script;
    std::vector<SeenBox> seen;
    // Yes to replacing the former output, so the command goes on to fail later; its failure box
    // follows.
    if (!formerOutput.isEmpty())
        answerBox(script, seen, QMessageBox::Yes);
    answerBox(script, seen, QMessageBox::Ok);
    run("Import", Route::Menu);

    if (!formerOutput.isEmpty()) {
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front().title, QString("Import"));
        // The replace question is dropped so failureMismatch sees only the failure box.
        seen.erase(seen.begin());
        // The former output is intact even though replacing it was agreed to.
        QCOMPARE(readBytes(appFolder->filePath(formerOutput)), readBytes(fixture("filecommands/maze.mtf")));
    }
    QCOMPARE(failureMismatch(seen, "import", file, reason), QString());
    QCOMPARE(entries(appFolder->path()), folderBefore);
    if (!plain.isEmpty())
        QCOMPARE(readBytes(file), plain);
    QCOMPARE(describe(*w->maze), startMaze);
    QCOMPARE(viewMismatch(*w), QString());
}

// The real dialog: a typed name ending in .mtf with the second pair chosen is
// saved as facts.
void tst_FileCommands::saveThroughTheRealDialog()
{
    // The real Qt dialog for this test only; the fake is put back right after run, before any
    // check can return early.
    QtFileDialogApi real;
    FileDialogApi::setActive(&real);
    QVERIFY(w->maze->readText(bytes(fixture("filecommands/maze.mtf"))));
    w->maze->setEntryPointChanged(true);
    w->maze->setExitPointChanged(false);
    const QString path = appFolder->filePath("typed.mtf");

    QString title;
    QString startFolder;
    bool typed = false;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        // Object names of widgets inside Qt's own dialog; if either is not found, or the type list
        // has not two entries, the dialog is rejected so the test fails on typed rather than
        // waiting.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !nameBox || types->count() != 2) {
            dialog->reject();
            return;
        }
        // Index 1 is the second pair, the fact format, whatever name is typed.
        types->setCurrentIndex(1);
        nameBox->setFocus();
        QTest::keyClicks(nameBox, path);
        typed = true;
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    run("Save", Route::Menu);
    FileDialogApi::setActive(&fake);

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QVERIFY(typed);
    QCOMPARE(title, QString("Save"));
    QCOMPARE(startFolder, QDir(appFolder->path()).absolutePath());
    QCOMPARE(entries(appFolder->path()), QStringList{"typed.mtf"});
    const QByteArray saved = readBytes(path);
    // The last lines hold the flags set above, entry True and exit False; the saved bytes are
    // printed on a failure.
    QVERIFY2(saved.endsWith("search(depth)\r\nTrue\r\nFalse\r\n"), saved.constData());
    QCOMPARE(saved, readBytes(fixture("filecommands/maze-facts.mpf")));
}

// One dialog for the run: it keeps its selection between showings, and OK
// writes into whichever maze the window holds at that moment.
void tst_FileCommands::algorithmDialogWritesIntoTheCurrentMaze()
{
    // What one showing of the dialog presented before it was answered.
    struct Seen {
        bool shown = false;
        QString title;
        bool ownedByTheWindow = false;
        int selected = -1;
    };
    // Shows the dialog once, records its state, clicks option choose and then OK or Cancel; shown
    // is false when the script did not run or timed out.
    auto show = [this](int choose, bool ok) {
        Seen seen;
        ModalScript script;
        script.on<frmAlgorithm>([&](frmAlgorithm* dialog) {
            seen.shown = true;
            seen.title = dialog->windowTitle();
            seen.ownedByTheWindow = dialog->parentWidget() == w;
            for (int i = 0; i < 3; ++i) {
                if (dialog->optAlgo[i]->isChecked())
                    seen.selected = i;
            }
            dialog->optAlgo[choose]->click();
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        frmMainTestAccess::showAlgorithmDialog(*w);
        if (!script.finished() || script.timedOut())
            seen.shown = false;
        return seen;
    };

    // Keeps the first maze alive after the window takes another, so it can be checked it is not
    // written again.
    const auto first = w->maze;
    first->setSrchAlgorithm(srchDepth);
    Seen seen = show(2, true);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Search Algorithm"));
    QVERIFY(seen.ownedByTheWindow);
    // First showing: index 0 is selected; choosing 2 with OK gives the first maze srchAStar.
    QCOMPARE(seen.selected, 0);
    QCOMPARE(first->SrchAlgorithm(), srchAStar);
    QVERIFY(menuItem(*w, "mnuRunAlgorithmType_0")->isChecked());
    QVERIFY(!menuItem(*w, "mnuRunAlgorithmType_1")->isChecked());

    // As File New does: the window takes another maze.
    w->maze = std::make_shared<objMaze>();
    // Cancel: the dialog still shows index 2 from the first showing, and the new maze keeps
    // srchBreadth.
    seen = show(1, false);
    QVERIFY(seen.shown);
    QCOMPARE(seen.selected, 2);
    QCOMPARE(w->maze->SrchAlgorithm(), srchBreadth);

    seen = show(1, true);
    QVERIFY(seen.shown);
    // The click on index 1 from the cancelled showing was kept; OK now writes srchDepth into the
    // current maze only.
    QCOMPARE(seen.selected, 1);
    QCOMPARE(w->maze->SrchAlgorithm(), srchDepth);
    QCOMPARE(first->SrchAlgorithm(), srchAStar);
    // Three showings, yet one dialog child of the window.
    QCOMPARE(w->findChildren<frmAlgorithm*>().size(), qsizetype(1));
}

// QTEST_MAIN makes a full application object, which the windows and dialogs here need.
QTEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"

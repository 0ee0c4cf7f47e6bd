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

using DialogTest::FakeFileDialogs;
using DialogTest::ModalScript;
using namespace UiTest;
using namespace std::string_literals;

namespace {

// Painted over one open cell before a command, so that a redraw shows.
constexpr std::uint32_t marker = 0x808080;

const std::string mazeFilterStored = "Maze Text files(*.mtf)\0*.mtf\0Maze Prolog files(*.mpf)\0*.mpf\0\0"s;
const std::string importFilterStored = "Text files(*.txt)\0*.txt\0\0"s;

QString fixture(const QString& name)
{
    return QStringLiteral(MAZE_FIXTURES "/") + name;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool copyFile(const QString& from, const QString& to)
{
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Temporary files included: a writer must not leave one behind.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string beforeFirstNul(const std::string& buffer)
{
    return buffer.substr(0, buffer.find('\0'));
}

// Size, cells, end points and algorithm, the parts the file commands move.
QString describe(objMaze& m)
{
    QString text = QStringLiteral("%1x%2 ").arg(m.Rows()).arg(m.Columns());
    for (int y = 0; y < m.Rows(); ++y) {
        for (int x = 0; x < m.Columns(); ++x)
            text += m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall ? 'W' : 'B';
        text += '/';
    }
    auto at = [](const std::shared_ptr<Point>& p) {
        return p ? QStringLiteral("%1,%2").arg(p->Y()).arg(p->X()) : QStringLiteral("none");
    };
    return text + " entry " + at(m.entryPoint()) + " exit " + at(m.exitPoint()) + " algorithm "
           + QString::number(m.SrchAlgorithm());
}

QString describeFile(const QString& path)
{
    objMaze m;
    m.readText(bytes(path));
    return describe(m);
}

// Empty when every cell of the view shows the maze as Draw_Maze paints it.
QString viewMismatch(frmMain& w)
{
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
            if (cellColour(w, y, x) != painted(expected))
                return QStringLiteral("row %1 column %2").arg(y).arg(x);
        }
    }
    return {};
}

std::shared_ptr<Point> pointAt(std::uint8_t x, std::uint8_t y)
{
    auto p = std::make_shared<Point>();
    p->setX(x);
    p->setY(y);
    return p;
}

enum class Route { Menu, Shortcut, Toolbar };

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
    void openRedrawsAfterAFailedRead_data();
    void openRedrawsAfterAFailedRead();
    void saveWritesInTheFormatOfTheChosenPair_data();
    void saveWritesInTheFormatOfTheChosenPair();
    void saveWithoutBothEndPointsOpensNoDialog_data();
    void saveWithoutBothEndPointsOpensNoDialog();
    void importConvertsIntoTheApplicationFolder_data();
    void importConvertsIntoTheApplicationFolder();
    void saveThroughTheRealDialog();
    void algorithmDialogWritesIntoTheCurrentMaze();

private:
    void run(const QString& command, Route route);
    bool markerStays() const { return cellColour(*w, 0, 0) == painted(marker); }

    frmMain* w = nullptr;
    std::unique_ptr<QTemporaryDir> appFolder;
    std::unique_ptr<QTemporaryDir> elsewhere;
    FakeFileDialogs fake;
    FileDialogApi* previousDialogs = nullptr;
    QString startMaze;
};

// A 5 by 5 maze with a wall, an entry and an exit, drawn, with the marker
// over the open cell at the top left.
void tst_FileCommands::init()
{
    appFolder = std::make_unique<QTemporaryDir>();
    elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(appFolder->isValid() && elsewhere->isValid());
    setApplicationFolder(bytes(appFolder->path()));
    fake.reset();
    previousDialogs = FileDialogApi::setActive(&fake);

    w = new frmMain;
    w->maze->setColumns(5);
    w->maze->setRows(5);
    w->maze->setPointWall(2, 2);
    w->maze->setEntryPoint(pointAt(0, 1));
    w->maze->setExitPoint(pointAt(4, 3));
    w->Draw_Maze();
    w->Fill_Square(0, 0, marker);
    startMaze = describe(*w->maze);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void tst_FileCommands::cleanup()
{
    delete w;
    w = nullptr;
    FileDialogApi::setActive(previousDialogs);
    setApplicationFolder("");
    appFolder.reset();
    elsewhere.reset();
}

void tst_FileCommands::run(const QString& command, Route route)
{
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
            QTest::keyClick(w, c.key, Qt::ControlModifier);
            return;
        case Route::Toolbar: {
            auto* toolbar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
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
    QCOMPARE(call.request.lpstrInitialDir, bytes(appFolder->path()));
    QCOMPARE(call.request.nFilterIndex, 1);
    QCOMPARE(beforeFirstNul(call.request.lpstrFile), ""s);
    QCOMPARE(call.request.lpstrDefExt, ""s);
    QCOMPARE(call.request.hwndOwner, 0);

    QCOMPARE(describe(*w->maze), startMaze);
    QCOMPARE(entries(appFolder->path()), QStringList());
    QVERIFY(markerStays());
}

void tst_FileCommands::aCommandNeverReusesTheLastAnswer()
{
    const QString file = elsewhere->filePath("maze.mpf");
    QVERIFY(copyFile(fixture("filecommands/maze-facts.mpf"), file));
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
    QVERIFY(expected != startMaze);
    const objMaze* before = w->maze.get();

    fake.choose(bytes(file), pair);
    run("Open", Route::Menu);

    QCOMPARE(w->maze.get(), before);
    QCOMPARE(describe(*w->maze), expected);
    QCOMPARE(viewMismatch(*w), QString());
    QCOMPARE(readBytes(file), readBytes(fixture(source)));
}

// The view shows whatever the read left, even when it read nothing.
void tst_FileCommands::openRedrawsAfterAFailedRead_data()
{
    QTest::addColumn<int>("pair");
    QTest::newRow("first pair") << 1;
    QTest::newRow("second pair") << 2;
    QTest::newRow("a pair the filter lacks") << 3;
}

void tst_FileCommands::openRedrawsAfterAFailedRead()
{
    QFETCH(int, pair);
    const QString file = elsewhere->filePath("broken.mtf");
    QVERIFY(copyFile(fixture("filecommands/not-a-maze.mtf"), file));

    fake.choose(bytes(file), pair);
    run("Open", Route::Menu);

    QCOMPARE(fake.calls.size(), std::size_t(1));
    QVERIFY(!markerStays());
    QCOMPARE(viewMismatch(*w), QString());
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
    QVERIFY(w->maze->readText(bytes(fixture("filecommands/maze.mtf"))));
    w->maze->setEntryPointChanged(true);
    w->maze->setExitPointChanged(false);
    const QString mazeBefore = describe(*w->maze);
    const QString file = elsewhere->filePath(chosenName);

    fake.choose(bytes(file), pair);
    run("Save", Route::Menu);

    QCOMPARE(fake.calls.size(), std::size_t(1));
    if (expected.isEmpty()) {
        QCOMPARE(entries(elsewhere->path()), QStringList());
    } else {
        QCOMPARE(entries(elsewhere->path()), QStringList{chosenName});
        QCOMPARE(readBytes(file), readBytes(fixture(expected)));
    }
    QCOMPARE(describe(*w->maze), mazeBefore);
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
    if (!entry)
        w->maze->setEntryPoint(nullptr);
    if (!exit)
        w->maze->setExitPoint(nullptr);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    run("Save", Route::Menu);

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(title, QString("Can not save"));
    QCOMPARE(text, QString("Entry or exit point not set!"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(fake.calls.empty());
    QCOMPARE(entries(appFolder->path()), QStringList());
    QVERIFY(markerStays());
}

// The converted file lands in the application's folder under the chosen name
// with every ".txt" turned into ".mtf", and is read from there. A name in
// capitals in that folder cannot be converted onto itself, so the chosen
// file itself is then read as a maze text file.
void tst_FileCommands::importConvertsIntoTheApplicationFolder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<bool>("inApplicationFolder");
    QTest::addColumn<QString>("convertedName");
    QTest::addColumn<QString>("convertedContent");
    QTest::newRow("a.txt.txt from elsewhere") << "import/maze12x10.txt" << "a.txt.txt" << false << "a.mtf.mtf"
                                              << "import/maze12x10.mtf";
    QTest::newRow("MAZE.TXT in the application's folder")
        << "filecommands/maze.mtf" << "MAZE.TXT" << true << "MAZE.TXT" << "filecommands/maze.mtf";
}

void tst_FileCommands::importConvertsIntoTheApplicationFolder()
{
    QFETCH(QString, source);
    QFETCH(QString, chosenName);
    QFETCH(bool, inApplicationFolder);
    QFETCH(QString, convertedName);
    QFETCH(QString, convertedContent);
    const QString file = (inApplicationFolder ? appFolder : elsewhere)->filePath(chosenName);
    QVERIFY(copyFile(fixture(source), file));
    const QString expected = describeFile(fixture(convertedContent));
    QVERIFY(expected != startMaze);

    fake.choose(bytes(file), 1);
    run("Import", Route::Menu);

    QCOMPARE(entries(appFolder->path()), QStringList{convertedName});
    QCOMPARE(readBytes(appFolder->filePath(convertedName)), readBytes(fixture(convertedContent)));
    QCOMPARE(readBytes(file), readBytes(fixture(source)));
    QCOMPARE(describe(*w->maze), expected);
    QCOMPARE(viewMismatch(*w), QString());
}

// The real dialog: a typed name ending in .mtf with the second pair chosen is
// saved as facts.
void tst_FileCommands::saveThroughTheRealDialog()
{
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
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !nameBox || types->count() != 2) {
            dialog->reject();
            return;
        }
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
    QVERIFY2(saved.endsWith("search(depth)\r\nTrue\r\nFalse\r\n"), saved.constData());
    QCOMPARE(saved, readBytes(fixture("filecommands/maze-facts.mpf")));
}

// One dialog for the run: it keeps its selection between showings, and OK
// writes into whichever maze the window holds at that moment.
void tst_FileCommands::algorithmDialogWritesIntoTheCurrentMaze()
{
    struct Seen {
        bool shown = false;
        QString title;
        bool ownedByTheWindow = false;
        int selected = -1;
    };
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

    const auto first = w->maze;
    first->setSrchAlgorithm(srchDepth);
    Seen seen = show(2, true);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Search Algorithm"));
    QVERIFY(seen.ownedByTheWindow);
    QCOMPARE(seen.selected, 0);
    QCOMPARE(first->SrchAlgorithm(), srchAStar);
    QVERIFY(menuItem(*w, "mnuRunAlgorithmType_0")->isChecked());
    QVERIFY(!menuItem(*w, "mnuRunAlgorithmType_1")->isChecked());

    // As File New does: the window takes another maze.
    w->maze = std::make_shared<objMaze>();
    seen = show(1, false);
    QVERIFY(seen.shown);
    QCOMPARE(seen.selected, 2);
    QCOMPARE(w->maze->SrchAlgorithm(), srchBreadth);

    seen = show(1, true);
    QVERIFY(seen.shown);
    QCOMPARE(seen.selected, 1);
    QCOMPARE(w->maze->SrchAlgorithm(), srchDepth);
    QCOMPARE(first->SrchAlgorithm(), srchAStar);
    QCOMPARE(w->findChildren<frmAlgorithm*>().size(), qsizetype(1));
}

QTEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"

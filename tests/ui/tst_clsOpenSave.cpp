/*
 * Checks clsOpenSave, which keeps the fields of an open or save request and shows a file dialog
 * through FileDialogApi. Most tests install a FakeFileDialogs, so each show records the
 * OpenFileNameRequest it built and gets back whatever the fake's answer function writes into it;
 * the tests then compare the request sent and the fields copied back. The last three drive the
 * real QFileDialog through a ModalScript, which acts on each window as it comes up, and check what
 * the user is shown and what is reported. A cancelled or failed dialog must leave every field as
 * it was.
 */
#include "DialogTestSupport.h"
#include "FileDialogApi.h"
#include "RuntimeError.h"
#include "clsOpenSave.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using DialogTest::FakeFileDialogs;
using DialogTest::ModalScript;
using namespace std::string_literals;

namespace {

// The filter as the main window gives it, with bars between labels and patterns, and as
// clsOpenSave stores it, with code-0 characters and a closing pair of them; the s suffix keeps the
// embedded zeros in the std::string.
const std::string mazeFilter = "Maze Text files(*.mtf)|*.mtf|Maze Prolog files(*.mpf)|*.mpf";
const std::string mazeFilterStored = "Maze Text files(*.mtf)\0*.mtf\0Maze Prolog files(*.mpf)\0*.mpf\0\0"s;

class FakeInstalled {
public:
    // fake is declared before previous_, so it is built first and setActive gets the address of a
    // finished object. The destructor puts back whatever dialogs were active before.
    FakeInstalled() : previous_(FileDialogApi::setActive(&fake)) {}
    ~FakeInstalled() { FileDialogApi::setActive(previous_); }
    FakeFileDialogs fake;

private:
    FileDialogApi* previous_;
};

void show(clsOpenSave& request, bool save)
{
    if (save)
        request.ShowSave();
    else
        request.ShowOpen();
}

// Every field, so that a test can tell that nothing changed.
QStringList fields(const clsOpenSave& r)
{
    // Code-0 characters are shown as \0, so the stored filter's zeros stay visible when two lists
    // are printed side by side.
    auto text = [](const std::string& s) { return QString::fromStdString(s).replace(QChar(0), "\\0"); };
    return {QString::number(r.CancelError()), text(r.DefaultExt()),     text(r.DialogTitle()),
            text(r.FileName()),               text(r.FileTitle()),      QString::number(r.FilterIndex()),
            text(r.storedFilter()),           QString::number(r.Flags()), text(r.InitDir()),
            QString::number(r.MaxFileSize()), QString::number(r.hWnd()), QString::number(r.FileExt())};
}

// As the main window fills a request.
void fillLikeTheMainWindow(clsOpenSave& r, const std::string& title, std::int32_t flags, const QString& folder)
{
    r.setDialogTitle(title);
    r.setFilter(mazeFilter);
    r.setFlags(flags);
    r.setInitDir(QFile::encodeName(folder).toStdString());
}

} // namespace

class tst_clsOpenSave : public QObject {
    Q_OBJECT
private slots:
    void newObjectHoldsTheStartValues();
    void filterIsStoredWithCodeZeroCharacters_data();
    void filterIsStoredWithCodeZeroCharacters();
    void showBuildsTheRequest_data();
    void showBuildsTheRequest();
    void fileBufferNeverCutsTheInitialName();
    void successCopiesTheAnswerBack_data();
    void successCopiesTheAnswerBack();
    void laterShowStartsFromTheAnswer();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void cancelledSaveRaisesWhenAsked();

    void realDialogReportsTheChoice_data();
    void realDialogReportsTheChoice();
    void realDialogTakesTheRequest_data();
    void realDialogTakesTheRequest();
    void realDialogRefusesAMissingFolder();
};

void tst_clsOpenSave::newObjectHoldsTheStartValues()
{
    const clsOpenSave r;
    QCOMPARE(r.CancelError(), false);
    QCOMPARE(r.FilterIndex(), std::int16_t(1));
    QCOMPARE(r.Flags(), 0);
    QCOMPARE(r.MaxFileSize(), std::int16_t(260));
    QCOMPARE(r.hWnd(), 0);
    QCOMPARE(r.FileExt(), std::int16_t(0));
    QCOMPARE(r.InitDir(), "C:\\"s);
    QCOMPARE(r.DefaultExt(), ""s);
    QCOMPARE(r.DialogTitle(), ""s);
    QCOMPARE(r.FileName(), ""s);
    QCOMPARE(r.FileTitle(), ""s);
    // The same pair in both forms: zeros inside the object, bars outside.
    QCOMPARE(r.storedFilter(), "All Files (*.*)\0*.*\0\0"s);
    QCOMPARE(r.Filter(), "All Files (*.*)|*.*"s);
}

void tst_clsOpenSave::filterIsStoredWithCodeZeroCharacters_data()
{
    // Bars become code-0 characters and zeros are added until the text ends in two; on the way
    // back zeros become bars again and the last two are dropped. "a|b|||" is stored as a, 0, b, 0,
    // 0, 0, which already ends in two, and comes back as "a|b|||" less two bars.
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("givenBack");
    // The length is given because the text holds zeros: 17 for the label, one zero, 5 for the
    // pattern and two closing zeros make 25.
    const QByteArray txt("Text files(*.txt)\0*.txt\0\0", 25);
    QTest::newRow("one pair") << QByteArray("Text files(*.txt)|*.txt") << txt << QByteArray("Text files(*.txt)|*.txt");
    QTest::newRow("ending in one bar") << QByteArray("Text files(*.txt)|*.txt|") << txt
                                       << QByteArray("Text files(*.txt)|*.txt");
    QTest::newRow("ending in two bars") << QByteArray("Text files(*.txt)|*.txt||") << txt
                                        << QByteArray("Text files(*.txt)|*.txt");
    QTest::newRow("two pairs") << QByteArray::fromStdString(mazeFilter) << QByteArray::fromStdString(mazeFilterStored)
                               << QByteArray::fromStdString(mazeFilter);
    QTest::newRow("empty") << QByteArray() << QByteArray("\0\0", 2) << QByteArray();
    QTest::newRow("no bar") << QByteArray("plain") << QByteArray("plain\0\0", 7) << QByteArray("plain");
    // Only two bars are dropped on the way back.
    QTest::newRow("ending in three bars") << QByteArray("a|b|||") << QByteArray("a\0b\0\0\0", 6) << QByteArray("a|b|");
    // A lone bar becomes one zero, one more is added to make two, and both are dropped on the way
    // back.
    QTest::newRow("a single bar") << QByteArray("|") << QByteArray("\0\0", 2) << QByteArray();
}

void tst_clsOpenSave::filterIsStoredWithCodeZeroCharacters()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, givenBack);
    clsOpenSave r;
    r.setFilter(given.toStdString());
    QCOMPARE(QByteArray::fromStdString(r.storedFilter()), stored);
    QCOMPARE(QByteArray::fromStdString(r.Filter()), givenBack);
}

void tst_clsOpenSave::showBuildsTheRequest_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("fileTitle");
    // The title buffer is padded with blanks to the larger of 260 and the title's length plus 256:
    // an empty or two-letter title gives 260, a ten-letter one 266.
    QTest::addColumn<int>("titleBufferSize");
    QTest::newRow("open") << false << "" << 260;
    QTest::newRow("save") << true << "" << 260;
    QTest::newRow("short title") << false << "ab" << 260;
    QTest::newRow("long title") << true << "0123456789" << 266;
}

void tst_clsOpenSave::showBuildsTheRequest()
{
    QFETCH(bool, save);
    QFETCH(QString, fileTitle);
    QFETCH(int, titleBufferSize);
    FakeInstalled dialogs;
    clsOpenSave r;
    r.setHWnd(7);
    r.setDialogTitle("Pick");
    r.setFilter(mazeFilter);
    r.setFilterIndex(2);
    r.setFileName("start.mtf");
    r.setFileTitle(fileTitle.toStdString());
    r.setMaxFileSize(20);
    r.setFlags(6144);
    r.setInitDir("/some/folder");
    r.setDefaultExt("mtf");
    show(r, save);

    QCOMPARE(dialogs.fake.calls.size(), std::size_t(1));
    const auto& [wasSave, q] = dialogs.fake.calls.front();
    QCOMPARE(wasSave, save);
    QCOMPARE(q.lStructSize, 76);
    QCOMPARE(q.hwndOwner, 7);
    QCOMPARE(q.lpstrFilter, mazeFilterStored);
    QCOMPARE(q.nFilterIndex, 2);
    // The file buffer is the name padded with code-0 characters to MaxFileSize, plus one closing
    // zero: 9 letters and a size of 20 give 9 + 12 = 21 characters.
    QCOMPARE(q.lpstrFile, "start.mtf"s + std::string(12, '\0'));
    QCOMPARE(q.nMaxFile, 20);
    QCOMPARE(q.lpstrFileTitle, fileTitle.toStdString() + std::string(titleBufferSize - fileTitle.size(), ' '));
    // The title buffer's stated size stays 260 whatever its padding.
    QCOMPARE(q.nMaxFileTitle, 260);
    QCOMPARE(q.lpstrInitialDir, "/some/folder"s);
    QCOMPARE(q.lpstrTitle, "Pick"s);
    QCOMPARE(q.Flags, 6144);
    // Both offsets go out as zero; only an answer sets them.
    QCOMPARE(q.nFileOffset, 0);
    QCOMPARE(q.nFileExtension, 0);
    QCOMPARE(q.lpstrDefExt, "mtf"s);
}

void tst_clsOpenSave::fileBufferNeverCutsTheInitialName()
{
    FakeInstalled dialogs;
    clsOpenSave longName;
    longName.setMaxFileSize(4);
    longName.setFileName("abcdefgh");
    longName.ShowOpen();
    clsOpenSave noRoom;
    noRoom.setMaxFileSize(-5);
    noRoom.ShowOpen();

    QCOMPARE(dialogs.fake.calls.size(), std::size_t(2));
    // A name longer than MaxFileSize widens the buffer: 8 letters with a size of 4 give nMaxFile 8
    // and one closing zero. A negative size counts as zero, so an empty name gets only the closing
    // zero.
    QCOMPARE(dialogs.fake.calls[0].request.lpstrFile, "abcdefgh\0"s);
    QCOMPARE(dialogs.fake.calls[0].request.nMaxFile, 8);
    QCOMPARE(dialogs.fake.calls[1].request.lpstrFile, "\0"s);
    QCOMPARE(dialogs.fake.calls[1].request.nMaxFile, 0);
}

void tst_clsOpenSave::successCopiesTheAnswerBack_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("result");
    QTest::newRow("open") << false << 1;
    QTest::newRow("save") << true << 1;
    // Any result above zero counts as a chosen file.
    QTest::newRow("any positive result") << true << 5;
}

void tst_clsOpenSave::successCopiesTheAnswerBack()
{
    QFETCH(bool, save);
    QFETCH(int, result);
    FakeInstalled dialogs;
    // The answer leaves blanks, code zeros and text after the first zero in each field, to show
    // what is kept and what is cut on the way back.
    dialogs.fake.answer = [result](OpenFileNameRequest& q) {
        q.lpstrFile = "  /tmp/some folder/maze.mtf  \0left over"s;
        q.lpstrFileTitle = " maze.mtf \0"s + std::string(250, ' ');
        q.Flags = 6144 | 0x400;
        q.nFileExtension = 23;
        q.nFilterIndex = 2;
        q.lpstrFilter = "  A\0*.a\0\0 "s;
        q.lpstrInitialDir = "\t/tmp/some folder ";
        q.lpstrDefExt = " e ";
        return result;
    };
    clsOpenSave r;
    fillLikeTheMainWindow(r, "Save", 2, "/tmp");
    show(r, save);

    // The file name and title end at the first code-0 character; "left over" and the padding are
    // dropped.
    QCOMPARE(r.FileName(), "  /tmp/some folder/maze.mtf  "s);
    QCOMPARE(r.FileTitle(), " maze.mtf "s);
    QCOMPARE(r.Flags(), 6144 | 0x400);
    QCOMPARE(r.FileExt(), std::int16_t(23));
    QCOMPARE(r.FilterIndex(), std::int16_t(2));
    // File names exactly as chosen, blanks included. The filter is stored as
    // it came, code-0 characters kept, with only its blanks trimmed.
    QCOMPARE(r.storedFilter(), "A\0*.a\0\0"s);
    QCOMPARE(r.Filter(), "A|*.a"s);
    // The starting folder loses its trailing blank but keeps the leading tab; the default
    // extension comes back untouched.
    QCOMPARE(r.InitDir(), "\t/tmp/some folder"s);
    QCOMPARE(r.DefaultExt(), " e "s);
    QCOMPARE(r.DialogTitle(), "Save"s);
}

void tst_clsOpenSave::laterShowStartsFromTheAnswer()
{
    FakeInstalled dialogs;
    // The first answer turns on an extra flag bit and picks the second pair, so the second request
    // shows whether it starts from them.
    dialogs.fake.answer = [](OpenFileNameRequest& q) {
        q.lpstrFile = "/tmp/a.mpf\0"s;
        q.lpstrFileTitle = "a.mpf\0"s;
        q.nFilterIndex = 2;
        q.Flags |= 0x400;
        return 1;
    };
    clsOpenSave r;
    fillLikeTheMainWindow(r, "Open", 6144, "/tmp");
    r.ShowOpen();
    r.ShowOpen();

    QCOMPARE(dialogs.fake.calls.size(), std::size_t(2));
    const OpenFileNameRequest& second = dialogs.fake.calls[1].request;
    // The chosen name, 10 letters, in a buffer of 260 plus a closing zero: 10 + 251 = 261. The
    // title, 5 letters, gets 256 blanks, since 5 + 256 = 261 is above 260.
    QCOMPARE(second.lpstrFile, "/tmp/a.mpf"s + std::string(251, '\0'));
    QCOMPARE(second.nFilterIndex, 2);
    QCOMPARE(second.Flags, 6144 | 0x400);
    QCOMPARE(second.lpstrFileTitle, "a.mpf"s + std::string(256, ' '));
    QCOMPARE(second.lpstrFilter, mazeFilterStored);
}

void tst_clsOpenSave::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("cancelError");
    // Zero means cancelled and a negative result a failed dialog; neither changes a field. An open
    // with CancelError set raises nothing on a cancel, while a cancelled save with it raises, as
    // the next test shows.
    QTest::newRow("open") << false << 0 << false;
    QTest::newRow("open, failed dialog") << false << -1 << false;
    QTest::newRow("open with CancelError") << false << 0 << true;
    QTest::newRow("save") << true << 0 << false;
    QTest::newRow("save, failed dialog") << true << -1 << false;
}

void tst_clsOpenSave::cancelChangesNothing()
{
    QFETCH(bool, save);
    QFETCH(int, result);
    QFETCH(bool, cancelError);
    FakeInstalled dialogs;
    // A dialog may leave anything in the request when the user cancels.
    dialogs.fake.answer = [result](OpenFileNameRequest& q) {
        q.lpstrFile = "/tmp/not chosen\0"s;
        q.lpstrFileTitle = "not chosen\0"s;
        q.nFilterIndex = 2;
        q.Flags = 1;
        q.lpstrFilter = "x";
        q.lpstrInitialDir = "/elsewhere";
        q.nFileExtension = 3;
        return result;
    };
    clsOpenSave r;
    fillLikeTheMainWindow(r, save ? "Save" : "Open", save ? 2 : 6144, "/tmp");
    r.setCancelError(cancelError);
    // Taken after CancelError is set, so only the show itself could change a field.
    const QStringList before = fields(r);
    show(r, save);
    QCOMPARE(dialogs.fake.calls.size(), std::size_t(1));
    QCOMPARE(fields(r), before);
    QCOMPARE(r.FileName(), ""s);
    // The answer picked pair 2, yet the index stays at its start value.
    QCOMPARE(r.FilterIndex(), std::int16_t(1));
}

void tst_clsOpenSave::cancelledSaveRaisesWhenAsked()
{
    FakeInstalled dialogs;
    clsOpenSave r;
    fillLikeTheMainWindow(r, "Save", 2, "/tmp");
    r.setCancelError(true);
    const QStringList before = fields(r);
    bool raised = false;
    try {
        r.ShowSave();
    } catch (const RuntimeError& error) {
        raised = true;
        QCOMPARE(error.Number(), 32755);
        QCOMPARE(error.Source(), "Run-time error"s);
        QCOMPARE(error.Description(), "Cancel was selected"s);
    }
    QVERIFY(raised);
    // The raise leaves every field as it was before the show.
    QCOMPARE(fields(r), before);

    // A chosen file raises nothing, CancelError or not.
    dialogs.fake.answer = [](OpenFileNameRequest& q) {
        q.lpstrFile = "/tmp/x.mtf\0"s;
        return 1;
    };
    r.ShowSave();
    QCOMPARE(r.FileName(), "/tmp/x.mtf"s);
}

// --- the real dialog, driven as a user would ---

void tst_clsOpenSave::realDialogReportsTheChoice_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("name");
    QTest::newRow("save, second pair") << true << 2 << "saved maze.mtf";
    QTest::newRow("save, first pair") << true << 1 << "plain";
    QTest::newRow("open, second pair") << false << 2 << "old maze.mtf";
}

void tst_clsOpenSave::realDialogReportsTheChoice()
{
    QFETCH(bool, save);
    QFETCH(int, pair);
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    // An open with these flags needs a file that exists, so one is made first; a save names a new
    // file.
    if (!save) {
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }

    clsOpenSave r;
    fillLikeTheMainWindow(r, save ? "Save" : "Open", save ? 2 : 6144, folder.path());
    QString title;
    QString startFolder;
    QStringList pairsShown;
    ModalScript script;
    // Reads what the dialog shows, picks a pair, types the whole path and presses Return. Where
    // Qt's own widgets are not found by their names, nothing is typed and the checks on the shown
    // pairs and the choice fail.
    script.on<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !nameBox)
            return;
        for (int i = 0; i < types->count(); ++i)
            pairsShown << types->itemText(i);
        // Pairs count from 1, as FilterIndex does; the combo box counts from 0.
        types->setCurrentIndex(pair - 1);
        nameBox->setFocus();
        QTest::keyClicks(nameBox, path);
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    show(r, save);

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(title, QString(save ? "Save" : "Open"));
    QCOMPARE(startFolder, QDir(folder.path()).absolutePath());
    QCOMPARE(pairsShown, QStringList({"Maze Text files(*.mtf)", "Maze Prolog files(*.mpf)"}));
    QCOMPARE(QString::fromStdString(r.FileName()), path);
    // The title is the name alone, without its folder, and the flags come back as they were set.
    QCOMPARE(QString::fromStdString(r.FileTitle()), name);
    QCOMPARE(int(r.FilterIndex()), pair);
    QCOMPARE(r.storedFilter(), mazeFilterStored);
    QCOMPARE(r.Flags(), save ? 2 : 6144);
}

void tst_clsOpenSave::realDialogTakesTheRequest_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("asksBeforeReplacing");
    // Each row pairs the flags with the file mode and the overwrite question the dialog is
    // expected to show.
    QTest::newRow("open, file must exist") << false << 6144 << true << int(QFileDialog::ExistingFile) << true;
    QTest::newRow("open, any name") << false << 0 << true << int(QFileDialog::AnyFile) << false;
    QTest::newRow("save, overwrite prompt") << true << 2 << true << int(QFileDialog::AnyFile) << true;
    QTest::newRow("save, no prompt") << true << 0 << true << int(QFileDialog::AnyFile) << false;
    QTest::newRow("missing folder") << true << 2 << false << int(QFileDialog::AnyFile) << true;
}

void tst_clsOpenSave::realDialogTakesTheRequest()
{
    QFETCH(bool, save);
    QFETCH(int, flags);
    QFETCH(bool, folderExists);
    QFETCH(int, fileMode);
    QFETCH(bool, asksBeforeReplacing);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    clsOpenSave r;
    r.setFlags(flags);
    r.setFilter(mazeFilter);
    r.setFilterIndex(2);
    r.setInitDir(folderExists ? QFile::encodeName(folder.path()).toStdString() : "C:\\");
    const QStringList before = fields(r);

    int shownMode = -1;
    bool confirms = false;
    QString startFolder;
    QString shownPair;
    bool acceptsSave = false;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog* dialog) {
        shownMode = dialog->fileMode();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        startFolder = dialog->directory().absolutePath();
        acceptsSave = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
            shownPair = types->currentText();
        // Escape cancels, so every field must stay as it was.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    show(r, save);

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(shownMode, fileMode);
    QCOMPARE(acceptsSave, save);
    // The overwrite question matters only for a save.
    if (save)
        QCOMPARE(confirms, asksBeforeReplacing);
    QCOMPARE(startFolder, QDir(folderExists ? folder.path() : QDir::currentPath()).absolutePath());
    QCOMPARE(shownPair, QString("Maze Prolog files(*.mpf)"));
    QCOMPARE(fields(r), before);
}

void tst_clsOpenSave::realDialogRefusesAMissingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    clsOpenSave r;
    // The flag makes the dialog refuse a name whose folder does not exist.
    fillLikeTheMainWindow(r, "Save", OFN_PATHMUSTEXIST, folder.path());
    const QString path = folder.filePath("missing/maze.mtf");

    bool warned = false;
    bool stillOpen = false;
    ModalScript script;
    // The handlers come in the order the windows appear: the file dialog, the warning over it,
    // then the same dialog once more after the warning is closed.
    script
        .on<QFileDialog>([&](QFileDialog* dialog) {
            auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (!nameBox)
                return;
            nameBox->setText(path);
            QTest::keyClick(nameBox, Qt::Key_Return);
        })
        .on<QMessageBox>([&](QMessageBox* box) {
            warned = box->text().contains("Path does not exist");
            box->button(QMessageBox::Ok)->click();
        })
        .on<QFileDialog>([&](QFileDialog* dialog) {
            stillOpen = dialog->isVisible();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    r.ShowSave();

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QVERIFY(warned);
    QVERIFY(stillOpen);
    // The dialog was cancelled in the end, so no file name was reported.
    QCOMPARE(r.FileName(), ""s);
}

// A full application rather than a GUI-less one, since the real dialogs need widgets.
QTEST_MAIN(tst_clsOpenSave)
#include "tst_clsOpenSave.moc"

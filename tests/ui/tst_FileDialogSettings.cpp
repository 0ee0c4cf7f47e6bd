#include "DialogTestSupport.h"
#include "clsOpenSave.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using DialogTest::ModalScript;

namespace {

// The user's own settings folder for this test program: an empty folder of
// its own, set before anything of Qt can look for it.
QString userConfigFolder;

QStringList filesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

} // namespace

// The program keeps no settings between runs, while Qt's own file dialog
// writes its history and its last folder into the user's settings whenever
// it closes.
class tst_FileDialogSettings : public QObject {
    Q_OBJECT
private slots:
    void fileDialogsLeaveNoSettings_data();
    void fileDialogsLeaveNoSettings();
};

void tst_FileDialogSettings::fileDialogsLeaveNoSettings_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("open, cancelled") << false << false;
    QTest::newRow("save, a file chosen") << true << true;
}

void tst_FileDialogSettings::fileDialogsLeaveNoSettings()
{
    QFETCH(bool, save);
    QFETCH(bool, chosen);
    QTemporaryDir mazes;
    QVERIFY(mazes.isValid());
    const QString path = mazes.filePath("maze.mtf");

    clsOpenSave request;
    request.setFilter("Maze Text files(*.mtf)|*.mtf|Maze Prolog files(*.mpf)|*.mpf");
    request.setInitDir(QFile::encodeName(mazes.path()).toStdString());
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog* dialog) {
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!chosen || !nameBox) {
            dialog->reject();
            return;
        }
        nameBox->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    if (save)
        request.ShowSave();
    else
        request.ShowOpen();

    QVERIFY(script.finished());
    QVERIFY(!script.timedOut());
    QCOMPARE(QString::fromStdString(request.FileName()), chosen ? path : QString());
    QCOMPARE(filesUnder(userConfigFolder), QStringList());
}

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    userConfigFolder = home.path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfigFolder));
    QApplication app(argc, argv);
    tst_FileDialogSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileDialogSettings.moc"

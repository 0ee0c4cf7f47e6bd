#include "frmMain.h"

#include "OpenFileNameRequest.h"
#include "applicationFolder.h"
#include "clsOpenSave.h"
#include "frmAlgorithm.h"
#include "importedFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

// File Open, Save and Import, and the Search Algorithm dialog.

namespace {

const std::string mazeFilter = "Maze Text files(*.mtf)|*.mtf|Maze Prolog files(*.mpf)|*.mpf";
const std::string importFilter = "Text files(*.txt)|*.txt";

constexpr std::int32_t openFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr std::int32_t saveFlags = OFN_OVERWRITEPROMPT;

// The filter pair the user chose decides the format, whatever the file's
// extension says.
constexpr std::int16_t mazeTextPair = 1;
constexpr std::int16_t mazeFactPair = 2;
constexpr std::int16_t plainTextPair = 1;

void prepareRequest(clsOpenSave& request, const std::string& title, const std::string& filter, std::int32_t flags)
{
    request.setDialogTitle(title);
    request.setFilter(filter);
    request.setFlags(flags);
    request.setInitDir(applicationFolder());
}

// "Can not open" and the like, naming the file and the maze's reason.
void reportFailure(QWidget* parent, const QString& command, const std::string& file, const objMaze& maze)
{
    QMessageBox::critical(parent, "Can not " + command,
                          QStringLiteral("Could not %1 %2: %3.")
                              .arg(command, QFile::decodeName(QByteArray::fromStdString(file)),
                                   QString::fromLocal8Bit(maze.lastFailure())));
}

// As a save dialog asks before it replaces a file; No is the default.
bool agreesToReplace(QWidget* parent, const std::string& file)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    const QFileInfo existing(path);
    if (!existing.exists() && !existing.isSymLink())
        return true;
    return QMessageBox::warning(parent, QStringLiteral("Import"),
                                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

// The view shows whatever the read left in the maze, a failed read included;
// a failure is then told.
void frmMain::mnuFileOpen_Click()
{
    clsOpenSave request;
    prepareRequest(request, "Open", mazeFilter, openFlags);
    request.ShowOpen();
    if (request.FileName().empty())
        return;

    bool read = true;
    switch (request.FilterIndex()) {
    case mazeTextPair:
        read = maze->readText(request.FileName());
        break;
    case mazeFactPair:
        read = maze->readParsed(request.FileName(), true);
        break;
    default:
        break;
    }
    Draw_Maze();
    if (!read)
        reportFailure(this, QStringLiteral("open"), request.FileName(), *maze);
}

// The writers need both end points, so the check comes before any dialog.
void frmMain::mnuFileSave_Click()
{
    if (!maze->entryPoint() || !maze->exitPoint()) {
        QMessageBox::critical(this, QStringLiteral("Can not save"), QStringLiteral("Entry or exit point not set!"));
        return;
    }

    clsOpenSave request;
    prepareRequest(request, "Save", mazeFilter, saveFlags);
    request.ShowSave();
    if (request.FileName().empty())
        return;

    bool written = true;
    switch (request.FilterIndex()) {
    case mazeTextPair:
        written = maze->writeText(request.FileName());
        break;
    case mazeFactPair:
        written = maze->writeParsed(request.FileName(), true);
        break;
    default:
        break;
    }
    if (!written)
        reportFailure(this, QStringLiteral("save"), request.FileName(), *maze);
}

// The conversion writes into the application's folder, replacing a file of
// its name only when the user agrees, and the converted file is then read
// from there, under the chosen name renamed as the conversion renames it.
// It is read only when the conversion succeeded: otherwise the file under
// that name is an older one, which the conversion left as it was.
void frmMain::mnuFileImport_Click()
{
    clsOpenSave request;
    prepareRequest(request, "Import", importFilter, openFlags);
    request.ShowOpen();
    if (request.FileName().empty())
        return;

    bool imported = true;
    if (request.FilterIndex() == plainTextPair) {
        const auto converted = importedFileName(request.FileTitle());
        const std::string output = converted ? inApplicationFolder(*converted) : std::string();
        if (converted && !agreesToReplace(this, output))
            return;
        imported = maze->ImportTextFiles(request.FileName()) && converted && maze->readText(output);
    }
    Draw_Maze();
    if (!imported)
        reportFailure(this, QStringLiteral("import"), request.FileName(), *maze);
}

void frmMain::showAlgorithmDialog()
{
    if (!algorithmDialog)
        algorithmDialog = new frmAlgorithm(maze, this);
    algorithmDialog->exec();
}

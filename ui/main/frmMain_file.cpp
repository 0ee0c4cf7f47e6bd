#include "frmMain.h"

#include "OpenFileNameRequest.h"
#include "applicationFolder.h"
#include "clsOpenSave.h"
#include "frmAlgorithm.h"
#include "importedFileName.h"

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

} // namespace

// The read's outcome is not looked at: the view shows whatever the read left
// in the maze, a failed read included.
void frmMain::mnuFileOpen_Click()
{
    clsOpenSave request;
    prepareRequest(request, "Open", mazeFilter, openFlags);
    request.ShowOpen();
    if (request.FileName().empty())
        return;

    switch (request.FilterIndex()) {
    case mazeTextPair:
        maze->readText(request.FileName());
        break;
    case mazeFactPair:
        maze->readParsed(request.FileName(), true);
        break;
    default:
        break;
    }
    Draw_Maze();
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

    switch (request.FilterIndex()) {
    case mazeTextPair:
        maze->writeText(request.FileName());
        break;
    case mazeFactPair:
        maze->writeParsed(request.FileName(), true);
        break;
    default:
        break;
    }
}

// The conversion writes into the application's folder; the converted file is
// then read from there, under the chosen name renamed as the conversion
// renames it. Neither outcome is looked at: when the conversion fails, the
// read meets whatever lies under that name.
void frmMain::mnuFileImport_Click()
{
    clsOpenSave request;
    prepareRequest(request, "Import", importFilter, openFlags);
    request.ShowOpen();
    if (request.FileName().empty())
        return;

    if (request.FilterIndex() == plainTextPair) {
        maze->ImportTextFiles(request.FileName());
        maze->readText(inApplicationFolder(importedFileName(request.FileTitle())));
    }
    Draw_Maze();
}

void frmMain::showAlgorithmDialog()
{
    if (!algorithmDialog)
        algorithmDialog = new frmAlgorithm(maze, this);
    algorithmDialog->exec();
}

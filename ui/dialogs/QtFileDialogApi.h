#pragma once

#include "FileDialogApi.h"

// The file dialogs shown with Qt's own QFileDialog widget, so that they look
// and behave the same on every desktop.
//
// Each pair of the request's filter becomes one name filter (the description
// is shown, the pattern filters; ";" between patterns as in "*.a;*.b").
// OFN_FILEMUSTEXIST accepts existing files only, OFN_PATHMUSTEXIST refuses a
// name in a folder that does not exist, and OFN_OVERWRITEPROMPT asks before
// an existing file is replaced; the flags come back unchanged. The dialog
// opens in the request's initial folder, or in the current folder when that
// one does not exist, or in the folder of the initial file name when that
// name carries one.
class QtFileDialogApi : public FileDialogApi {
public:
    int getOpenFileName(OpenFileNameRequest& request) override;
    int getSaveFileName(OpenFileNameRequest& request) override;
};

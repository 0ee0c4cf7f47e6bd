#pragma once

#include "OpenFileNameRequest.h"

// The two operations of the system's file dialogs. Each shows its dialog
// modally for one request and returns a value above 0 when the user chose a
// file, writing the answer into the request, and 0 when the user cancelled or
// the dialog failed.
class FileDialogApi {
public:
    virtual ~FileDialogApi() = default;
    virtual int getOpenFileName(OpenFileNameRequest& request) = 0;
    virtual int getSaveFileName(OpenFileNameRequest& request) = 0;

    // The dialogs in use: the real ones unless another was put in.
    static FileDialogApi& active();
    // Puts in another implementation (nullptr: the real dialogs again) and
    // gives back the one it replaces, so a test can restore it. The caller
    // keeps ownership.
    static FileDialogApi* setActive(FileDialogApi* api);
};

/*
 * Keeps one replacement pointer for the whole process; active() answers with it while it is set,
 * and otherwise with a Qt dialog instance built on first use.
 */
#include "FileDialogApi.h"

#include "QtFileDialogApi.h"

namespace {

FileDialogApi*& replacement()
{
    static FileDialogApi* api = nullptr;
    return api;
}

} // namespace

FileDialogApi& FileDialogApi::active()
{
    static QtFileDialogApi real;
    return replacement() ? *replacement() : real;
}

FileDialogApi* FileDialogApi::setActive(FileDialogApi* api)
{
    FileDialogApi* previous = replacement();
    // The pointer is only stored, never owned, so the object must stay alive while it is set.
    replacement() = api;
    return previous;
}

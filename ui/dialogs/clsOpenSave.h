#pragma once

#include <cstdint>
#include <string>

struct OpenFileNameRequest;

// Error number that ShowSave raises when the user cancels while CancelError
// is set.
inline constexpr std::int32_t cdlCancel = 32755;

// One request to the open or the save file dialog. The caller fills in the
// title, filter, flags and initial folder, calls ShowOpen or ShowSave, and
// then reads FileName, FileTitle and FilterIndex. A cancel leaves every field
// as it was. The dialogs come from FileDialogApi::active().
class clsOpenSave {
public:
    clsOpenSave();

    std::int16_t FileExt() const { return fileExt_; }
    void setFileExt(std::int16_t vData) { fileExt_ = vData; }
    std::int32_t hWnd() const { return hWnd_; }
    void setHWnd(std::int32_t vData) { hWnd_ = vData; }

    void ShowSave();
    void ShowOpen();

    std::int16_t MaxFileSize() const { return maxFileSize_; }
    void setMaxFileSize(std::int16_t vData) { maxFileSize_ = vData; }
    const std::string& InitDir() const { return initDir_; }
    void setInitDir(const std::string& vData) { initDir_ = vData; }
    std::int32_t Flags() const { return flags_; }
    void setFlags(std::int32_t vData) { flags_ = vData; }
    // Given as "description|pattern|description|pattern"; kept with a code-0
    // character after each part and a second one at the end, the form the
    // dialogs take.
    std::string Filter() const;
    void setFilter(const std::string& vData);
    std::int16_t FilterIndex() const { return filterIndex_; }
    void setFilterIndex(std::int16_t vData) { filterIndex_ = vData; }
    const std::string& FileTitle() const { return fileTitle_; }
    void setFileTitle(const std::string& vData) { fileTitle_ = vData; }
    const std::string& FileName() const { return fileName_; }
    void setFileName(const std::string& vData) { fileName_ = vData; }
    const std::string& DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const std::string& vData) { dialogTitle_ = vData; }
    const std::string& DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const std::string& vData) { defaultExt_ = vData; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool vData) { cancelError_ = vData; }

    // The filter as the dialogs receive it, code-0 characters included.
    const std::string& storedFilter() const { return filter_; }

private:
    OpenFileNameRequest buildRequest() const;
    void takeAnswer(const OpenFileNameRequest& request);

    bool cancelError_ = false;
    std::string defaultExt_;
    std::string dialogTitle_;
    std::string fileName_;
    std::string fileTitle_;
    std::int16_t filterIndex_ = 1;
    std::string filter_;
    std::int32_t flags_ = 0;
    std::string initDir_;
    std::int16_t maxFileSize_ = 260;
    std::int32_t hWnd_ = 0;
    std::int16_t fileExt_ = 0;
};

#include "clsOpenSave.h"

#include "FileDialogApi.h"
#include "OpenFileNameRequest.h"
#include "RuntimeError.h"

#include <algorithm>

namespace {

constexpr char nul = '\0';
constexpr int titleCapacity = 260;

bool endsInTwoNuls(const std::string& text)
{
    return text.size() >= 2 && text[text.size() - 1] == nul && text[text.size() - 2] == nul;
}

// Only blanks go; tabs and code-0 characters stay.
std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string beforeFirstNul(const std::string& buffer)
{
    return buffer.substr(0, buffer.find(nul));
}

} // namespace

clsOpenSave::clsOpenSave()
{
    setCancelError(false);
    setDefaultExt("");
    setDialogTitle("");
    setFileName("");
    setFileTitle("");
    setFilter("All Files (*.*)|*.*");
    setFilterIndex(1);
    setFlags(0);
    // Callers always name the folder; this start value only keeps the
    // request's own default. A dialog opens in the current folder when the
    // folder does not exist.
    setInitDir("C:\\");
    setMaxFileSize(260);
    setHWnd(0);
}

void clsOpenSave::setFilter(const std::string& vData)
{
    std::string stored = vData;
    std::replace(stored.begin(), stored.end(), '|', nul);
    // At most two are added: a text that already ends in "||" keeps its own.
    for (int i = 0; i < 2 && !endsInTwoNuls(stored); ++i)
        stored += nul;
    filter_ = stored;
}

std::string clsOpenSave::Filter() const
{
    std::string text = filter_;
    std::replace(text.begin(), text.end(), nul, '|');
    for (int i = 0; i < 2 && !text.empty() && text.back() == '|'; ++i)
        text.pop_back();
    return text;
}

OpenFileNameRequest clsOpenSave::buildRequest() const
{
    OpenFileNameRequest request;
    request.lStructSize = 76;
    request.hwndOwner = hWnd_;
    request.lpstrFilter = filter_;
    request.nFilterIndex = filterIndex_;
    // The buffer holds MaxFileSize characters and its ending code 0, but never
    // cuts the initial name short: a longer name gets a buffer of its own size.
    const std::size_t capacity = std::max<std::size_t>(std::max<int>(maxFileSize_, 0), fileName_.size());
    request.lpstrFile = fileName_ + std::string(capacity + 1 - fileName_.size(), nul);
    request.nMaxFile = static_cast<std::int32_t>(capacity);
    request.lpstrFileTitle = fileTitle_ + std::string(256, ' ');
    if (request.lpstrFileTitle.size() < titleCapacity)
        request.lpstrFileTitle.append(titleCapacity - request.lpstrFileTitle.size(), ' ');
    request.nMaxFileTitle = titleCapacity;
    request.lpstrInitialDir = initDir_;
    request.lpstrTitle = dialogTitle_;
    request.Flags = flags_;
    request.nFileOffset = 0;
    request.nFileExtension = 0;
    request.lpstrDefExt = defaultExt_;
    return request;
}

void clsOpenSave::takeAnswer(const OpenFileNameRequest& request)
{
    flags_ = request.Flags;
    defaultExt_ = request.lpstrDefExt;
    // The chosen name exactly: here a name may begin or end with a blank,
    // and a trimmed one names another file.
    fileName_ = beforeFirstNul(request.lpstrFile);
    fileTitle_ = beforeFirstNul(request.lpstrFileTitle);
    fileExt_ = static_cast<std::int16_t>(request.nFileExtension);
    filter_ = trimBlanks(request.lpstrFilter);
    initDir_ = trimBlanks(request.lpstrInitialDir);
    filterIndex_ = static_cast<std::int16_t>(request.nFilterIndex);
}

void clsOpenSave::ShowOpen()
{
    OpenFileNameRequest request = buildRequest();
    if (FileDialogApi::active().getOpenFileName(request) > 0)
        takeAnswer(request);
}

void clsOpenSave::ShowSave()
{
    OpenFileNameRequest request = buildRequest();
    if (FileDialogApi::active().getSaveFileName(request) > 0) {
        takeAnswer(request);
        return;
    }
    if (cancelError_)
        throw RuntimeError(cdlCancel, "Run-time error", "Cancel was selected");
}

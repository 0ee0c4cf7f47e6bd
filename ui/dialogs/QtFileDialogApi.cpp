#include "QtFileDialogApi.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

QString fromBytes(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string beforeFirstNul(const std::string& buffer)
{
    return buffer.substr(0, buffer.find('\0'));
}

struct FilterPair {
    QString description;
    QString patterns;
};

// "desc\0pattern\0desc\0pattern\0\0" into its pairs. A description without
// its pattern is dropped, as is everything after the first empty part.
std::vector<FilterPair> filterPairs(const std::string& stored)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < stored.size()) {
        const auto end = stored.find('\0', start);
        std::string part = stored.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty())
            break;
        parts.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<FilterPair> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = fromBytes(parts[i + 1]);
        patterns.replace(';', ' ');
        pairs.push_back({fromBytes(parts[i]), patterns});
    }
    return pairs;
}

class RequestFileDialog : public QFileDialog {
public:
    explicit RequestFileDialog(std::int32_t flags) : flags_(flags) {}

    // One name filter per pair: the dialog shows the description and filters
    // by the patterns in the parentheses that it hides.
    void setPairs(const std::vector<FilterPair>& pairs)
    {
        QStringList filters;
        descriptions_.clear();
        for (const FilterPair& pair : pairs) {
            filters << pair.description + " (" + pair.patterns + ")";
            descriptions_ << pair.description.simplified();
        }
        setNameFilters(filters);
    }

    bool hasPairs() const { return !descriptions_.isEmpty(); }

    // Index of the pair the user chose, 1-based.
    int chosenFilterIndex() const
    {
        // Two pairs may share a description, so the list's position is the
        // one to trust; selectedNameFilter() gives only the shown text.
        if (const auto* combo = findChild<QComboBox*>("fileTypeCombo"); combo && combo->currentIndex() >= 0)
            return combo->currentIndex() + 1;
        const QString chosen = selectedNameFilter();
        if (const auto at = nameFilters().indexOf(chosen); at >= 0)
            return static_cast<int>(at) + 1;
        return static_cast<int>(descriptions_.indexOf(chosen.simplified())) + 1;
    }

protected:
    void accept() override
    {
        if ((flags_ & OFN_PATHMUSTEXIST) && !selectedFiles().isEmpty()) {
            const QFileInfo chosen(selectedFiles().constFirst());
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     QDir::toNativeSeparators(chosen.filePath())
                                         + "\nPath does not exist.\nCheck the path and try again.");
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::int32_t flags_;
    QStringList descriptions_;
};

void prepare(RequestFileDialog& dialog, const OpenFileNameRequest& request, QFileDialog::AcceptMode mode)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.Flags & OFN_OVERWRITEPROMPT));

    QString title = fromBytes(request.lpstrTitle);
    if (title.isEmpty())
        title = mode == QFileDialog::AcceptOpen ? "Open" : "Save As";
    dialog.setWindowTitle(title);

    const QString folder = fromBytes(request.lpstrInitialDir);
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath());

    if (!request.lpstrDefExt.empty())
        dialog.setDefaultSuffix(fromBytes(request.lpstrDefExt));

    const std::vector<FilterPair> pairs = filterPairs(request.lpstrFilter);
    if (!pairs.empty()) {
        dialog.setPairs(pairs);
        const int count = static_cast<int>(pairs.size());
        const int index = request.nFilterIndex >= 1 && request.nFilterIndex <= count ? request.nFilterIndex : 1;
        dialog.selectNameFilter(dialog.nameFilters().at(index - 1));
    }

    const std::string initialName = beforeFirstNul(request.lpstrFile);
    if (!initialName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(initialName)));
}

void writeAnswer(const RequestFileDialog& dialog, OpenFileNameRequest& request)
{
    const QString path = dialog.selectedFiles().constFirst();
    const std::string fullPath = QFile::encodeName(path).toStdString();
    const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();

    request.lpstrFile = fullPath + '\0';
    request.lpstrFileTitle = name + '\0';
    request.nFileOffset = static_cast<std::int32_t>(fullPath.size() - name.size());
    // Past the last dot of the name; the end of the path for a name without
    // one, and 0 for a name that ends in a dot.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        request.nFileExtension = static_cast<std::int32_t>(fullPath.size());
    else if (dot + 1 == name.size())
        request.nFileExtension = 0;
    else
        request.nFileExtension = request.nFileOffset + static_cast<std::int32_t>(dot + 1);
    if (dialog.hasPairs())
        request.nFilterIndex = dialog.chosenFilterIndex();
}

// Qt's file dialog reads and writes its history, its last folder and its look
// in the user's settings whenever it is made and closed, while this program
// keeps no settings between runs. The user's settings are pointed at a folder
// of this run instead, which goes when the program ends; nothing else of the
// program uses settings. Should no such folder be made, they stay where Qt
// keeps them.
class RunSettingsFolder {
public:
    RunSettingsFolder()
    {
        if (!folder_.isValid())
            return;
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder_.path());
    }

private:
    QTemporaryDir folder_;
};

void keepSettingsForThisRunOnly()
{
    static const RunSettingsFolder folder;
}

int showDialog(OpenFileNameRequest& request, QFileDialog::AcceptMode mode)
{
    keepSettingsForThisRunOnly();
    RequestFileDialog dialog(request.Flags);
    prepare(dialog, request, mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    writeAnswer(dialog, request);
    return 1;
}

} // namespace

int QtFileDialogApi::getOpenFileName(OpenFileNameRequest& request)
{
    return showDialog(request, QFileDialog::AcceptOpen);
}

int QtFileDialogApi::getSaveFileName(OpenFileNameRequest& request)
{
    return showDialog(request, QFileDialog::AcceptSave);
}

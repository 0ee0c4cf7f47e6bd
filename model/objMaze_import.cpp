#include "objMaze.h"

#include "LeadingNumber.h"
#include "LineReader.h"
#include "TextFileWriter.h"
#include "applicationFolder.h"
#include "importedFileName.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The converted file lies in the application's folder and bears the input's
// own name, renamed by importedFileName; the main window finds it there by
// the same rule.
std::string convertedFileName(const std::string& FileName)
{
    const auto slash = FileName.rfind('/');
    return inApplicationFolder(importedFileName(slash == std::string::npos ? FileName : FileName.substr(slash + 1)));
}

// By identity, not by spelling: "./", a second "/" or a link must not let
// the conversion write over its own input.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// "x,y" becomes "y x", both parts exactly as they stand.
std::optional<std::string> turnedAroundComma(const std::string& line)
{
    const auto comma = line.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    return line.substr(comma + 1) + " " + line.substr(0, comma);
}

std::string gridMarks(std::string line)
{
    for (char& c : line) {
        if (c == '*')
            c = 'W';
        else if (c == ' ')
            c = 'B';
    }
    return line;
}

bool convertTurnedLine(LineReader& in, TextFileWriter& out)
{
    std::string line;
    if (!in.readLine(line))
        return false;
    const auto turned = turnedAroundComma(line);
    if (!turned)
        return false;
    out.writeLine(*turned);
    return true;
}

// Writes each converted line as soon as it is made; false at the first input
// line that cannot be converted, with the lines before it written.
bool convertPlainText(LineReader& in, TextFileWriter& out)
{
    std::string line;
    if (!in.readLine(line))
        return false;
    const auto size = turnedAroundComma(line);
    if (!size)
        return false;
    out.writeLine(*size);
    const auto rowNumber = wholeNumber(line.substr(line.find(',') + 1));
    const auto rows = rowNumber ? toCount16(*rowNumber) : std::nullopt;
    if (!rows)
        return false;
    for (int y = 0; y < *rows; ++y) {
        if (!in.readLine(line))
            return false;
        out.writeLine(gridMarks(line));
    }
    if (!convertTurnedLine(in, out) || !convertTurnedLine(in, out))
        return false;
    out.writeLine("breadth");
    return true;
}

} // namespace

// The main window reads the converted file whatever the outcome, so a failed
// conversion still replaces it with the lines made so far, which that reader
// then refuses; a stale maze of the same name is never read in its place.
// The file appears only once complete, through the writer's rename. A
// failure other than an empty name raises no code.
bool objMaze::ImportTextFiles(const std::string& FileName)
{
    beginFileOperation();
    if (FileName.empty()) {
        raise(excNoFileName);
        return false;
    }
    const std::string output = convertedFileName(FileName);
    if (sameFile(FileName, output))
        return false;
    LineReader in(FileName);
    // A folder opens here but holds no lines to convert.
    if (!in.isOpen() || std::filesystem::is_directory(FileName))
        return false;
    TextFileWriter out(output);
    if (!out.isOpen())
        return false;
    const bool converted = convertPlainText(in, out);
    const bool written = out.commit();
    return converted && written;
}

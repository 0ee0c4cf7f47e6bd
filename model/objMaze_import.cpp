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
std::optional<std::string> convertedFileName(const std::string& FileName)
{
    const auto slash = FileName.rfind('/');
    const auto name = importedFileName(slash == std::string::npos ? FileName : FileName.substr(slash + 1));
    if (!name)
        return std::nullopt;
    return inApplicationFolder(*name);
}

// By identity, not by spelling: a link or a second name of the input in the
// application's folder must not let the conversion write over its own input.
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

} // namespace

// Each input line makes one output line, so a line number in the words is
// the same in both files.
bool objMaze::convertTurnedLine(LineReader& in, TextFileWriter& out, std::string_view name)
{
    const std::string what = "the " + std::string(name);
    std::string line;
    if (!requireLine(in, line, "the file ends before " + what + " line"))
        return false;
    const auto turned = turnedAroundComma(line);
    if (!turned)
        return fail(in.lineName() + ", " + what + ", holds no comma");
    out.writeLine(*turned);
    return true;
}

bool objMaze::convertPlainText(LineReader& in, TextFileWriter& out)
{
    std::string line;
    if (!requireLine(in, line, "the file is empty"))
        return false;
    const auto size = turnedAroundComma(line);
    if (!size)
        return fail("line 1 holds no comma between the column and the row count");
    out.writeLine(*size);
    const auto rowNumber = wholeNumber(line.substr(line.find(',') + 1));
    const auto rows = rowNumber ? toCount16(*rowNumber) : std::nullopt;
    if (!rows)
        return fail("line 1 gives no row count from -32768 to 32767");
    for (int y = 0; y < *rows; ++y) {
        if (!requireLine(in, line, "the file ends before row " + std::to_string(y + 1) + " of the maze"))
            return false;
        out.writeLine(gridMarks(line));
    }
    if (!convertTurnedLine(in, out, "entry") || !convertTurnedLine(in, out, "exit"))
        return false;
    out.writeLine("breadth");
    return true;
}

// The converted file replaces a file of its name only once it is complete:
// a conversion that fails leaves that file as it was, and the main window
// then reads nothing. A failure other than an empty name raises no code.
bool objMaze::ImportTextFiles(const std::string& FileName)
{
    beginFileOperation();
    if (FileName.empty())
        return refuse(excNoFileName, "no file name was given");
    const auto output = convertedFileName(FileName);
    if (!output)
        return fail("its name does not end in \".txt\"");
    if (sameFile(FileName, *output))
        return fail("the converted file would replace it");
    LineReader in(FileName);
    if (!in.isOpen())
        return fail(in.failure());
    TextFileWriter out(*output);
    if (!out.isOpen())
        return failWrite(out);
    if (!finishRead(in, convertPlainText(in, out)))
        return false;
    return finishWrite(out);
}

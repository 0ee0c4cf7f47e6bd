#include "objMaze.h"

#include "LeadingNumber.h"
#include "LineReader.h"
#include "TextFileWriter.h"
#include "searchWords.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

char cellMark(std::int32_t kind)
{
    return kind == cellWall ? 'W' : 'B';
}

// The kind a grid character gives its cell; nullopt leaves the cell open as
// the resize made it.
std::optional<std::int32_t> kindOfGridCharacter(char c)
{
    switch (c) {
    case 'W':
    case 'w':
    case '1':
    case '#':
        return cellWall;
    // "P" and "p" are a class of their own that no writer puts out; nothing
    // but walls and open cells exists in a grid, and a wall is the cautious
    // reading of a cell whose meaning is unsettled.
    case 'P':
    case 'p':
        return cellWall;
    case 'B':
    case 'b':
    case '0':
    case ' ':
        return cellBlank;
    default:
        return std::nullopt;
    }
}

struct TextPosition {
    std::uint8_t row;
    std::uint8_t column;
};

// A "row column" line, 1-based, split at its first blank; nullopt when either
// value, less 1 and rounded, falls outside 0 to 255.
std::optional<TextPosition> positionOfLine(std::string_view line, std::size_t blank)
{
    const auto row = leadingCount8(line.substr(0, blank), -1);
    const auto column = leadingCount8(line.substr(blank + 1), -1);
    if (!row || !column)
        return std::nullopt;
    return TextPosition{*row, *column};
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "True" or "False" in any letter case, or a number (0 is false); blanks
// around either are allowed. nullopt for any other text.
std::optional<bool> truthValue(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    const std::string word = first == std::string_view::npos ? std::string() : lowerCase(text.substr(first, last - first + 1));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    const auto number = wholeNumber(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

} // namespace

std::string objMaze::numToText(int number)
{
    return std::to_string(number);
}

// Fills line with the marks of row Y, one per column.
void objMaze::textGridLine(int Y, std::string& line) const
{
    line.clear();
    for (int x = 0; x < columns_; ++x)
        line.push_back(cellMark(cellAt(x, Y).Z()));
}

// The lines go straight into the writer's buffer, one at a time.
bool objMaze::writeText(const std::string& fl)
{
    if (!startWrite(fl))
        return false;
    const auto positionLine = [](const Point& p) { return numToText(p.Y() + 1) + " " + numToText(p.X() + 1); };
    TextFileWriter out(fl);
    out.writeLine(numToText(Rows()) + " " + numToText(Columns()));
    std::string line;
    for (int y = 0; y < rows_; ++y) {
        textGridLine(y, line);
        out.writeLine(line);
    }
    out.writeLine(positionLine(*entry_));
    out.writeLine(positionLine(*exit_));
    out.writeLine(searchWordFor(srchAlgorithm_));
    return finishWrite(out);
}

// Each step applies what it read before the next one starts, so a read that
// ends early leaves the maze as far as it got. A stop that the format names
// no code for raises none.
bool objMaze::readText(const std::string& fl)
{
    if (!startRead(fl))
        return false;
    LineReader in(fl);
    if (!in.isOpen())
        return fail(in.failure());
    return finishRead(in, readTextSize(in) && readTextGrid(in) && readTextEndPoint(in, entry_, "entry", excNoEntry)
                              && readTextEndPoint(in, exit_, "exit", excNoExit) && readTextAlgorithm(in)
                              && readTextResultTail(in));
}

bool objMaze::readTextSize(LineReader& in)
{
    std::string line;
    if (!requireLine(in, line, "the file is empty", excNoSize))
        return false;
    const auto blank = line.find(' ');
    if (blank == std::string::npos)
        return refuse(excNoSize, "line 1 holds no blank between the row and the column count");
    const std::string_view text(line);
    const auto rows = leadingCount8(text.substr(0, blank));
    const auto columns = leadingCount8(text.substr(blank + 1));
    if (!rows || !columns || *rows == 0 || *columns == 0)
        return fail("line 1 gives a size outside 1 to 255");
    // One rebuild at the new size ends as setting Rows and then Columns
    // would, at half the cost.
    resize(*columns, *rows);
    hasSolution_ = false;
    return true;
}

bool objMaze::readTextGrid(LineReader& in)
{
    const std::size_t rows = Rows();
    const std::size_t columns = Columns();
    std::string line;
    for (std::size_t y = 0; y < rows; ++y) {
        const std::string missing = "the file ends before row " + std::to_string(y + 1) + " of the maze";
        if (!requireLine(in, line, missing, excMissingLine))
            return false;
        if (line.size() < columns)
            return refuse(excShortLine, in.lineName() + " is shorter than the maze is wide");
        for (std::size_t x = 0; x < columns; ++x)
            if (const auto kind = kindOfGridCharacter(line[x]))
                cellAt(static_cast<int>(x), static_cast<int>(y)).setZ(*kind);
    }
    return true;
}

// The end point takes the grid's cell directly: a wall is accepted as an end
// point, and the placement flags stay as they are.
bool objMaze::readTextEndPoint(LineReader& in, std::shared_ptr<Point>& end, std::string_view name,
                               std::int32_t noBlankCode)
{
    const std::string what = "the " + std::string(name);
    std::string line;
    if (!requireLine(in, line, "the file ends before " + what + " line"))
        return false;
    const auto blank = line.find(' ');
    if (blank == std::string::npos)
        return refuse(noBlankCode, in.lineName() + ", " + what + ", holds no blank");
    const auto position = positionOfLine(line, blank);
    if (!position || position->row >= Rows() || position->column >= Columns())
        return fail(in.lineName() + " puts " + what + " outside the maze");
    end = gridCell(position->column, position->row);
    return true;
}

bool objMaze::readTextAlgorithm(LineReader& in)
{
    std::string line;
    if (!requireLine(in, line, "the file ends before the search algorithm line", excNoAlgorithm))
        return false;
    if (const auto code = searchCodeOf(line))
        srchAlgorithm_ = *code;
    return true;
}

// The tail is optional: the file may end after the algorithm line, the
// solution line, the count line or inside the visited cells. The two flag
// lines, once the visited cells are through, must both be there.
bool objMaze::readTextResultTail(LineReader& in)
{
    std::string line;
    if (!in.readLine(line))
        return true;
    if (line.starts_with("YES") || line.starts_with("yes"))
        hasSolution_ = true;

    if (!in.readLine(line))
        return true;
    const auto count = leadingCount16(line);
    if (!count)
        return fail(in.lineName() + " gives a count of visited cells outside -32768 to 32767");
    for (int i = 0; i < *count; ++i) {
        if (!in.readLine(line))
            return true;
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            return fail(in.lineName() + ", a visited cell, holds no blank");
        const auto position = positionOfLine(line, blank);
        if (!position)
            return fail(in.lineName() + " names a visited cell outside 1 to 256");
        // checkPoint raises excOutOfRange for a cell outside the grid, which is skipped.
        if (checkPoint(position->column, position->row))
            addVisited(position->column, position->row);
    }
    return readTextFlag(in, entryPointChanged_) && readTextFlag(in, exitPointChanged_);
}

bool objMaze::readTextFlag(LineReader& in, bool& flag)
{
    std::string line;
    if (!requireLine(in, line, "the file ends before the placement flags"))
        return false;
    const auto value = truthValue(line);
    if (!value)
        return fail(in.lineName() + " is neither True, False nor a number");
    flag = *value;
    return true;
}

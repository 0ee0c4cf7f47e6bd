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
    const auto row = toCount8(leadingNumber(line.substr(0, blank)) - 1);
    const auto column = toCount8(leadingNumber(line.substr(blank + 1)) - 1);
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

bool readFlag(LineReader& in, bool& flag)
{
    std::string line;
    if (!in.readLine(line))
        return false;
    const auto value = truthValue(line);
    if (!value)
        return false;
    flag = *value;
    return true;
}

} // namespace

std::string objMaze::numToText(int number)
{
    return std::to_string(number);
}

std::string objMaze::textGridLine(int Y) const
{
    std::string line;
    line.reserve(grid_.size());
    for (const auto& column : grid_)
        line.push_back(cellMark(column[static_cast<std::size_t>(Y)]->Z()));
    return line;
}

bool objMaze::writeText(const std::string& fl)
{
    beginFileOperation();
    if (fl.empty()) {
        raise(excNoFileName);
        return false;
    }
    // No caller saves without both end points; a file without them would
    // hold lines that its own reader refuses, so none is written.
    if (!entry_ || !exit_)
        return false;
    TextFileWriter out(fl);
    if (!out.isOpen())
        return false;
    const auto positionLine = [](const Point& p) { return numToText(p.Y() + 1) + " " + numToText(p.X() + 1); };
    out.writeLine(numToText(Rows()) + " " + numToText(Columns()));
    for (int y = 0; y < Rows(); ++y)
        out.writeLine(textGridLine(y));
    out.writeLine(positionLine(*entry_));
    out.writeLine(positionLine(*exit_));
    out.writeLine(searchWordFor(srchAlgorithm_));
    return out.commit();
}

// Each step applies what it read before the next one starts, so a read that
// ends early leaves the maze as far as it got. A stop that the format names
// no code for raises none.
bool objMaze::readText(const std::string& fl)
{
    beginFileOperation();
    Init();
    if (fl.empty()) {
        raise(excNoFileName);
        return false;
    }
    LineReader in(fl);
    if (!in.isOpen())
        return false;
    return readTextSize(in) && readTextGrid(in) && readTextEndPoint(in, entry_, excNoEntry)
        && readTextEndPoint(in, exit_, excNoExit) && readTextAlgorithm(in) && readTextResultTail(in);
}

bool objMaze::readTextSize(LineReader& in)
{
    std::string line;
    const bool hasLine = in.readLine(line);
    const auto blank = line.find(' ');
    if (!hasLine || blank == std::string::npos) {
        raise(excNoSize);
        return false;
    }
    const std::string_view text(line);
    const auto rows = toCount8(leadingNumber(text.substr(0, blank)));
    const auto columns = toCount8(leadingNumber(text.substr(blank + 1)));
    if (!rows || !columns || *rows == 0 || *columns == 0)
        return false;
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
        if (!in.readLine(line)) {
            raise(excMissingLine);
            return false;
        }
        if (line.size() < columns) {
            raise(excShortLine);
            return false;
        }
        for (std::size_t x = 0; x < columns; ++x)
            if (const auto kind = kindOfGridCharacter(line[x]))
                grid_[x][y]->setZ(*kind);
    }
    return true;
}

// The end point takes the grid's cell directly: a wall is accepted as an end
// point, and the placement flags stay as they are.
bool objMaze::readTextEndPoint(LineReader& in, std::shared_ptr<Point>& end, std::int32_t noBlankCode)
{
    std::string line;
    if (!in.readLine(line))
        return false;
    const auto blank = line.find(' ');
    if (blank == std::string::npos) {
        raise(noBlankCode);
        return false;
    }
    const auto position = positionOfLine(line, blank);
    if (!position || position->row >= Rows() || position->column >= Columns())
        return false;
    end = grid_[position->column][position->row];
    return true;
}

bool objMaze::readTextAlgorithm(LineReader& in)
{
    std::string line;
    if (!in.readLine(line)) {
        raise(excNoAlgorithm);
        return false;
    }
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
    const auto count = toCount16(leadingNumber(line));
    if (!count)
        return false;
    for (int i = 0; i < *count; ++i) {
        if (!in.readLine(line))
            return true;
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            return false;
        const auto position = positionOfLine(line, blank);
        if (!position)
            return false;
        // checkPoint raises excOutOfRange for a cell outside the grid, which is skipped.
        if (checkPoint(position->column, position->row))
            addVisited(position->column, position->row);
    }
    return readFlag(in, entryPointChanged_) && readFlag(in, exitPointChanged_);
}

#include "objMaze.h"

#include "FactLine.h"
#include "LeadingNumber.h"
#include "LineReader.h"
#include "TextFileWriter.h"
#include "searchWords.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

// The maze fact file: one fact per line, cells first, then the entry, the
// exit, the size and the search word, and in a saved maze the two placement
// flags. The same reader takes the solver's answer, whose path, visited and
// goal facts fill the lists and the solution flag.

namespace {

enum class FactKind { blank, wall, path, visited, enter, leave, search, goal };

struct FactWord {
    std::string_view word;
    FactKind kind;
    std::size_t rowColumn; // 1-based column where a coordinate fact's row starts
};

// Tested in this order; the first word the line begins with decides.
constexpr std::array<FactWord, 8> factWords{{
    {"blank", FactKind::blank, 13},
    {"wall", FactKind::wall, 12},
    {"path", FactKind::path, 12},
    {"visited", FactKind::visited, 15},
    {"enter", FactKind::enter, 13},
    {"leave", FactKind::leave, 13},
    {"search", FactKind::search, 0},
    {"goalfound", FactKind::goal, 0},
}};

// An honest search lists each cell once at most; four times the cells leave
// room for a solver that lists some twice, and stop an answer that goes on
// and on before its lists fill the memory.
constexpr int listedPerCell = 4;

// The largest honest file, a 255 by 255 maze's answer with the solver's "."
// endings and CR LF, holds 65,025 lines of each of these: a cell line such as
// "blank(point(255,255))." (24 bytes), a path line (23) and a visited line
// (26), and a few short lines besides: under 4.6 MiB. Both lists filled to
// their bound with such lines, and a cell line for each cell, stay under
// 13.7 MiB. 16 MiB is above both: it stops only what no writer of ours makes,
// such as a file that goes on growing with lines that no list counts.
constexpr std::uint64_t maxFactFileBytes = 16 * 1024 * 1024;

// The first comma's column is an 8-bit value in the format: a comma further
// right cannot be told apart from a wrapped one, so such a line is refused.
constexpr std::size_t lastCommaColumn = 255;

const FactWord* factWordOf(std::string_view line)
{
    for (const auto& fact : factWords)
        if (line.starts_with(fact.word))
            return &fact;
    return nullptr;
}

bool placesOnGrid(FactKind kind)
{
    return kind == FactKind::blank || kind == FactKind::wall || kind == FactKind::enter
        || kind == FactKind::leave;
}

bool isListed(FactKind kind)
{
    return kind == FactKind::path || kind == FactKind::visited;
}

// 1-based column of the line's first comma, 0 when it holds none.
std::size_t firstCommaColumn(std::string_view line)
{
    const auto comma = line.find(',');
    return comma == std::string_view::npos ? 0 : comma + 1;
}

// The text from the 1-based column to the end; empty beyond the end.
std::string_view fromColumn(std::string_view line, std::size_t column)
{
    return column > line.size() ? std::string_view() : line.substr(column - 1);
}

// A 1-based file coordinate as a 0-based position, nullopt when it does not fit.
std::optional<std::uint8_t> positionFrom(std::string_view line, std::size_t column)
{
    return leadingCount8(fromColumn(line, column), -1);
}

std::optional<std::uint8_t> sizeFrom(std::string_view line)
{
    const auto size = leadingCount8(fromColumn(line, 9));
    if (!size || *size == 0)
        return std::nullopt;
    return size;
}

// The word between "search(" and the line's end, less one trailing "." and
// then one trailing ")": the writer's "search(depth)" and a solver's
// "search(depth)." both give "depth".
std::string_view searchWordOf(std::string_view line)
{
    std::string_view word = fromColumn(line, 8);
    if (word.ends_with('.'))
        word.remove_suffix(1);
    if (word.ends_with(')'))
        word.remove_suffix(1);
    return word;
}

// A cell's line: an open cell's or a wall's fact, and an empty line for a
// cell of any other kind.
FactLine cellFact(const Point& cell)
{
    switch (cell.Z()) {
    case cellBlank:
        return FactLine("blank", cell);
    case cellWall:
        return FactLine("wall", cell);
    default:
        return FactLine();
    }
}

std::string pastListBoundWords(const LineReader& in, std::string_view list, int cells)
{
    return in.lineName() + " goes past " + std::to_string(listedPerCell * cells) + " " + std::string(list)
        + " lines, " + std::to_string(listedPerCell) + " for each of the maze's " + std::to_string(cells) + " cells";
}

std::string truthWord(bool value)
{
    return value ? "True" : "False";
}

// Cell lines are empty or begin with "b" or "w"; the order compares first
// characters only, and an empty line comes before any character.
int factRank(const Point& cell)
{
    switch (cell.Z()) {
    case cellBlank:
        return 1;
    case cellWall:
        return 2;
    default:
        return 0;
    }
}

struct SizeFacts {
    std::optional<std::string> rows;    // the last row-count line seen
    std::optional<std::string> columns; // the last column-count line seen
};

// Pass one: reads until both counts have been seen.
SizeFacts readSizeFacts(LineReader& in)
{
    SizeFacts sizes;
    std::string_view line;
    while ((!sizes.rows || !sizes.columns) && in.readLine(line)) {
        const std::string_view head = line.substr(0, 7);
        if (head == "numrows")
            sizes.rows = line;
        else if (head == "numcols")
            sizes.columns = line;
    }
    return sizes;
}

} // namespace

// Every open-cell line moves ahead of the wall lines, and the empty lines of
// cells of other kinds ahead of both, exactly as a pairwise exchange of
// element i with every later element whose first character is smaller would
// leave them. That exchange is quadratic; this gives its order in one scan,
// with one cursor per smaller rank that only ever moves forward. The lines
// are stood for by their cells, whose kinds give their first characters.
void objMaze::sortFacts(std::vector<std::uint16_t>& facts) const
{
    const std::size_t count = facts.size();
    const auto rank = [&](std::size_t i) { return factRank(cells_[facts[i]]); };
    std::size_t nextBelowWall = 0; // no rank below a wall's between i and it
    std::size_t nextEmpty = 0;     // no empty element between i and it
    auto findFrom = [&](std::size_t& cursor, std::size_t i, auto matches) {
        cursor = std::max(cursor, i + 1);
        while (cursor < count && !matches(rank(cursor)))
            ++cursor;
        return cursor < count;
    };
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (rank(i) == 2 && findFrom(nextBelowWall, i, [](int r) { return r < 2; }))
            std::swap(facts[i], facts[nextBelowWall++]);
        if (rank(i) == 1 && findFrom(nextEmpty, i, [](int r) { return r == 0; }))
            std::swap(facts[i], facts[nextEmpty++]);
    }
}

// The cells in the order of their lines: made in row order, and within a row
// in column order, then sorted. A 255 by 255 grid numbers its cells in 16 bits.
std::vector<std::uint16_t> objMaze::factOrder() const
{
    static_assert(255 * 255 <= std::numeric_limits<std::uint16_t>::max() + 1);
    std::vector<std::uint16_t> order(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    sortFacts(order);
    return order;
}

// The lines go straight into the writer's buffer, one at a time.
bool objMaze::writeParsed(const std::string& fl, bool flag)
{
    if (!startWrite(fl))
        return false;
    TextFileWriter out(fl);
    for (const std::uint16_t cell : factOrder())
        out.writeLine(cellFact(cells_[cell]).text());
    out.writeLine(FactLine("enter", *entry_).text());
    out.writeLine(FactLine("leave", *exit_).text());
    out.writeLine("numrows(" + std::to_string(Rows()) + ")");
    out.writeLine("numcols(" + std::to_string(Columns()) + ")");
    out.writeLine("search(" + searchWordFor(srchAlgorithm_) + ")");
    if (flag) {
        out.writeLine(truthWord(entryPointChanged_));
        out.writeLine(truthWord(exitPointChanged_));
    }
    return finishWrite(out);
}

// A read that stops for any reason other than a missing size, a missing comma
// or an empty name raises no code: the result already says it failed, and
// the code table has no entry for those reasons.
bool objMaze::readParsed(const std::string& fl, [[maybe_unused]] bool flag)
{
    if (!startRead(fl))
        return false;
    LineReader in(fl, maxFactFileBytes);
    if (!in.isOpen())
        return fail(in.failure());
    const SizeFacts sizes = readSizeFacts(in);
    if (in.failed())
        return finishRead(in, false);
    if (!sizes.rows || !sizes.columns)
        return finishRead(in, refuse(excNoSize, "the file has no numrows or no numcols line"));
    const auto rows = sizeFrom(*sizes.rows);
    const auto columns = sizeFrom(*sizes.columns);
    if (!rows || !columns)
        return fail("the file gives a size outside 1 to 255");
    // One rebuild in place of setting Rows and then Columns: the same grid of
    // new open cells and the same end points kept, at half the cost.
    resize(*columns, *rows);
    hasSolution_ = false;
    return readFactLines(fl);
}

// Pass two: applies every line in file order and stops at the first one that
// cannot be taken; what came before it stays applied.
bool objMaze::readFactLines(const std::string& fl)
{
    LineReader in(fl, maxFactFileBytes);
    if (!in.isOpen())
        return fail(in.failure());
    std::string_view line;
    bool applied = true;
    while (applied && in.readLine(line))
        applied = applyFact(in, line);
    return finishRead(in, applied);
}

bool objMaze::applyFact(const LineReader& in, std::string_view line)
{
    const std::size_t comma = firstCommaColumn(line);
    if (comma > lastCommaColumn)
        return fail(in.lineName() + " has its first comma beyond column " + std::to_string(lastCommaColumn));
    const FactWord* fact = factWordOf(line);
    if (!fact)
        return true;
    if (fact->kind == FactKind::search) {
        if (const auto code = searchCodeOf(searchWordOf(line)))
            srchAlgorithm_ = *code;
        return true;
    }
    if (fact->kind == FactKind::goal) {
        hasSolution_ = true;
        return true;
    }

    if (comma == 0)
        return refuse(excNoComma, in.lineName() + " holds no comma");
    const auto row = positionFrom(line, fact->rowColumn);
    const auto column = positionFrom(line, comma + 1);
    if (!row || !column)
        return fail(in.lineName() + " names a position outside 1 to 256");
    if (placesOnGrid(fact->kind) && (*column >= Columns() || *row >= Rows()))
        return fail(in.lineName() + " names a cell outside the maze");
    if (isListed(fact->kind)) {
        const int cells = Rows() * Columns();
        const PointList& list = fact->kind == FactKind::path ? path_ : visited_;
        if (list.size() >= listedPerCell * cells)
            return fail(pastListBoundWords(in, fact->word, cells));
    }

    switch (fact->kind) {
    case FactKind::blank:
        cellAt(*column, *row).setZ(cellBlank);
        break;
    case FactKind::wall:
        cellAt(*column, *row).setZ(cellWall);
        break;
    case FactKind::path:
        addPath(*column, *row);
        break;
    case FactKind::visited:
        addVisited(*column, *row);
        break;
    case FactKind::enter:
        entry_ = gridCell(*column, *row);
        break;
    case FactKind::leave:
        exit_ = gridCell(*column, *row);
        break;
    default:
        break;
    }
    return true;
}

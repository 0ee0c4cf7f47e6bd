/*
 * Writes the answer through a TextFileWriter: an exclusive lock first, then the lines in a fixed
 * order, then commit, whose failure text is passed back to the caller.
 */
#include "SolverAnswer.h"

#include "FactLine.h"
#include "TextFileWriter.h"
#include "objMaze.h"

#include <utility>

namespace {

constexpr std::string_view ending = ".";

FactLine cellFact(std::string_view word, Cell cell)
{
    // Cell is column then row from 0, while the fact is row then column from 1: cell (2,0) becomes
    // 1, 3.
    return FactLine(word, cell.y + 1, cell.x + 1, ending);
}

} // namespace

SolverAnswer::SolverAnswer(objMaze& maze, std::string searchWord, const SearchResult& result)
    : maze_(maze)
    , searchWord_(std::move(searchWord))
    , result_(result)
{
}

bool SolverAnswer::writeTo(const std::string& fl, std::string& failure) const
{
    TextFileWriter out(fl);
    if (!out.lockExclusive()) {
        // An empty message from the writer is replaced, so failure always says something.
        failure = out.failure().empty() ? "the answer could not be locked" : out.failure();
        return false;
    }
    out.writeLine("numrows(" + std::to_string(maze_.Rows()) + ").");
    out.writeLine("numcols(" + std::to_string(maze_.Columns()) + ").");
    for (int y = 0; y < maze_.Rows(); ++y)
        for (int x = 0; x < maze_.Columns(); ++x)
            if (maze_.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                out.writeLine(cellFact("wall", {x, y}).text());
    // The entry and exit lines are left out when the maze holds no such point; all the other lines
    // are still written.
    if (maze_.entryPoint())
        out.writeLine(FactLine("enter", *maze_.entryPoint(), ending).text());
    if (maze_.exitPoint())
        out.writeLine(FactLine("leave", *maze_.exitPoint(), ending).text());
    out.writeLine("search(" + searchWord_ + ").");
    for (const Cell cell : result_.path)
        out.writeLine(cellFact("path", cell).text());
    for (const Cell cell : result_.visited)
        out.writeLine(cellFact("visited", cell).text());
    if (result_.goalFound)
        out.writeLine("goalfound.");
    if (out.commit())
        return true;
    failure = out.failure();
    return false;
}

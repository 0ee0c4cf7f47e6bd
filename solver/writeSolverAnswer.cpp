/*
 * Writes the solver's answer through a TextFileWriter: lock, lines in a fixed order, then commit;
 * any failure text comes from the writer or from a fixed message.
 */
#include "writeSolverAnswer.h"

#include "FactLine.h"
#include "TextFileWriter.h"
#include "objMaze.h"

namespace {

constexpr FactLine::Part ending = ".";

FactLine cellFact(FactLine::Part word, Cell cell)
{
    // Swaps to row first and adds one to each coordinate: the 0-based cell at column 4, row 1
    // gives 2, 5.
    return FactLine(word, cell.y + 1, cell.x + 1, ending);
}

} // namespace

// The lines go straight into the writer's buffer, one at a time.
bool writeSolverAnswer(objMaze& maze, const std::string& searchWord, const SearchResult& result,
                       const std::string& fl, std::string& failure)
{
    TextFileWriter out(fl);
    if (!out.lockExclusive()) {
        failure = out.failure().empty() ? "the answer could not be locked" : out.failure();
        return false;
    }
    out.writeLine("numrows(" + std::to_string(maze.Rows()) + ").");
    out.writeLine("numcols(" + std::to_string(maze.Columns()) + ").");
    for (int y = 0; y < maze.Rows(); ++y)
        for (int x = 0; x < maze.Columns(); ++x)
            if (maze.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                out.writeLine(cellFact("wall", {x, y}).text());
    if (maze.entryPoint())
        out.writeLine(FactLine("enter", *maze.entryPoint(), ending).text());
    if (maze.exitPoint())
        out.writeLine(FactLine("leave", *maze.exitPoint(), ending).text());
    // The word is written as given, so an unknown search gives search() with nothing inside.
    out.writeLine("search(" + searchWord + ").");
    for (const Cell cell : result.path)
        out.writeLine(cellFact("path", cell).text());
    for (const Cell cell : result.visited)
        out.writeLine(cellFact("visited", cell).text());
    if (result.goalFound)
        out.writeLine("goalfound.");
    if (out.commit())
        return true;
    failure = out.failure();
    return false;
}

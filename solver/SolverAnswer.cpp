#include "SolverAnswer.h"

#include "TextFileWriter.h"
#include "objMaze.h"

namespace {

std::string pointFact(const std::string& word, int x, int y)
{
    return word + "(point(" + std::to_string(y + 1) + "," + std::to_string(x + 1) + ")).";
}

std::string pointFact(const std::string& word, const Point& p)
{
    return pointFact(word, p.X(), p.Y());
}

} // namespace

SolverAnswer::SolverAnswer(objMaze& maze, const std::string& searchWord, const SearchResult& result)
{
    lines_.push_back("numrows(" + std::to_string(maze.Rows()) + ").");
    lines_.push_back("numcols(" + std::to_string(maze.Columns()) + ").");
    for (int y = 0; y < maze.Rows(); ++y)
        for (int x = 0; x < maze.Columns(); ++x)
            if (maze.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                lines_.push_back(pointFact("wall", x, y));
    if (maze.entryPoint())
        lines_.push_back(pointFact("enter", *maze.entryPoint()));
    if (maze.exitPoint())
        lines_.push_back(pointFact("leave", *maze.exitPoint()));
    lines_.push_back("search(" + searchWord + ").");
    for (const Cell cell : result.path)
        lines_.push_back(pointFact("path", cell.x, cell.y));
    for (const Cell cell : result.visited)
        lines_.push_back(pointFact("visited", cell.x, cell.y));
    if (result.goalFound)
        lines_.push_back("goalfound.");
}

bool SolverAnswer::writeTo(const std::string& fl) const
{
    TextFileWriter out(fl);
    if (!out.lockExclusive())
        return false;
    for (const auto& line : lines_)
        if (!out.writeLine(line))
            return false;
    return out.commit();
}

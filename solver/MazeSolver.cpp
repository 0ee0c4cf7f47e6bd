#include "MazeSolver.h"

#include "MazeSearch.h"
#include "objMaze.h"
#include "writeSolverAnswer.h"

#include <filesystem>
#include <system_error>

namespace {

// An algorithm code that no word names: the maze keeps this when the
// input's search word matches nothing.
constexpr std::int32_t noSearchWord = -1;

struct SearchRequest {
    SearchKind kind;
    std::string word;
};

// An unknown or missing word gets breadth first, the maze's default, and an
// empty word in the answer, so the reader of the answer keeps its own code.
SearchRequest searchRequestFor(std::int32_t code)
{
    switch (code) {
    case srchBreadth:
        return {SearchKind::breadthFirst, "breadth"};
    case srchDepth:
        return {SearchKind::depthFirst, "depth"};
    case srchAStar:
        return {SearchKind::aStar, "astar"};
    default:
        return {SearchKind::breadthFirst, ""};
    }
}

Cell cellOf(const Point& p)
{
    return {p.X(), p.Y()};
}

// A maze file may put the entry or the exit on a wall: the search still
// starts on the one and may end on the other, so their cells count as open
// whatever they hold. Every other wall stays closed.
MazeSearch searchGridOf(objMaze& maze)
{
    const int columns = maze.Columns();
    const int rows = maze.Rows();
    std::vector<bool> open(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            open[static_cast<std::size_t>(y * columns + x)]
                = maze.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellBlank;
    for (const Cell end : {cellOf(*maze.entryPoint()), cellOf(*maze.exitPoint())})
        open[static_cast<std::size_t>(end.y * columns + end.x)] = true;
    return MazeSearch(columns, rows, std::move(open));
}

} // namespace

MazeSolver::MazeSolver(std::string folder)
    : input_(folder + "/maze.in")
    , output_(folder + "/maze.out")
{
}

bool MazeSolver::solve()
{
    objMaze maze;
    if (!readInput(maze) || !checkEndPoints(maze))
        return false;
    const SearchRequest request = searchRequestFor(maze.SrchAlgorithm());
    const SearchResult result
        = searchGridOf(maze).run(request.kind, cellOf(*maze.entryPoint()), cellOf(*maze.exitPoint()));
    std::string failure;
    if (!writeSolverAnswer(maze, request.word, result, output_, failure))
        return fail("maze.out could not be written to " + output_ + ": " + failure);
    return true;
}

// The reader opens only an ordinary file, so a pipe in its place cannot hold
// the solver up; its words say why a maze.in was refused.
bool MazeSolver::readInput(objMaze& maze)
{
    maze.setSrchAlgorithm(noSearchWord);
    if (!maze.readParsed(input_, false))
        return fail("maze.in cannot be read: " + maze.lastFailure());
    return true;
}

bool MazeSolver::checkEndPoints(objMaze& maze)
{
    struct End {
        std::shared_ptr<Point> point;
        const char* name;
    };
    for (const End& end : {End{maze.entryPoint(), "entry"}, End{maze.exitPoint(), "exit"}}) {
        if (!end.point)
            return fail(std::string("maze.in names no ") + end.name + " point");
        const Point& p = *end.point;
        if (p.X() >= maze.Columns() || p.Y() >= maze.Rows())
            return fail(std::string("the ") + end.name + " point lies outside the maze");
    }
    return true;
}

// An answer left from an earlier run would belong to another maze.
bool MazeSolver::fail(const std::string& message)
{
    error_ = message;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(output_, ignored)))
        std::filesystem::remove(output_, ignored);
    return false;
}

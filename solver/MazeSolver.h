#pragma once

#include <string>

class objMaze;

// One run of the solver in a folder: reads maze.in there with the maze's
// fact reader, searches from the entry to the exit by the file's search word
// and writes the answer to maze.out beside it. When it cannot answer, it
// says why and leaves no maze.out in the folder.
class MazeSolver {
public:
    explicit MazeSolver(std::string folder);

    // True when maze.out was written; otherwise error() says why.
    bool solve();
    const std::string& error() const { return error_; }

private:
    bool readInput(objMaze& maze);
    bool checkEndPoints(objMaze& maze);
    bool fail(const std::string& message);

    std::string input_;
    std::string output_;
    std::string error_;
};

#pragma once

#include "MazeSearch.h"

#include <string>
#include <vector>

class objMaze;

// The solver's answer as fact lines that the maze's fact reader takes: the
// size, a wall fact per wall, the entry and the exit, the search word, the
// path from entry to exit, the visited cells in order, and "goalfound." when
// the exit was reached. Coordinates are 1-based, row first.
class SolverAnswer {
public:
    SolverAnswer(objMaze& maze, const std::string& searchWord, const SearchResult& result);

    const std::vector<std::string>& lines() const { return lines_; }

    // Writes a temporary file beside fl and renames it to fl while holding an
    // exclusive lock on it, so a reader never finds half an answer there.
    bool writeTo(const std::string& fl) const;

private:
    std::vector<std::string> lines_;
};

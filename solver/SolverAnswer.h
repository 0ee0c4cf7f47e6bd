#pragma once

#include "MazeSearch.h"

#include <string>

class objMaze;

// The solver's answer as fact lines that the maze's fact reader takes: the
// size, a wall fact per wall, the entry and the exit, the search word, the
// path from entry to exit, the visited cells in order, and "goalfound." when
// the exit was reached. Coordinates are 1-based, row first.
class SolverAnswer {
public:
    // The maze and the result must outlive the answer.
    SolverAnswer(objMaze& maze, std::string searchWord, const SearchResult& result);

    // Writes a temporary file beside fl and renames it to fl while holding an
    // exclusive lock on it, so a reader never finds half an answer there.
    // The lines go straight into the writer's buffer, one at a time. False
    // when the answer could not be written; failure then says why.
    bool writeTo(const std::string& fl, std::string& failure) const;

private:
    objMaze& maze_;
    std::string searchWord_;
    const SearchResult& result_;
};

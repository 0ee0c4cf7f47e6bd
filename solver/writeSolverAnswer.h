#pragma once

#include "MazeSearch.h"

#include <string>

class objMaze;

// Writes the solver's answer to fl as fact lines that the maze's fact reader
// takes: the size, a wall fact per wall, the entry and the exit, the search
// word, the path from entry to exit, the visited cells in order, and
// "goalfound." when the exit was reached. Coordinates are 1-based, row first.
// The lines go to a temporary file beside fl, which is renamed to fl while
// an exclusive lock is held on it, so a reader never finds half an answer
// there. False when the answer could not be written; failure then says why.
bool writeSolverAnswer(objMaze& maze, const std::string& searchWord, const SearchResult& result,
                       const std::string& fl, std::string& failure);

#include "objMaze.h"

// Not written yet: the maze text file reader and writer come next.
bool objMaze::readText(const std::string&) { Init(); return false; }
bool objMaze::writeText(const std::string&) { return false; }

#include "objMaze.h"

// Not written yet: the maze fact file reader and writer come next.
bool objMaze::readParsed(const std::string&, bool) { Init(); return false; }
bool objMaze::writeParsed(const std::string&, bool) { return false; }

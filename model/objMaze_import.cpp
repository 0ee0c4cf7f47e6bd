#include "objMaze.h"

// Not written yet: the plain-text import comes next.
bool objMaze::ImportTextFiles(const std::string&) { return false; }

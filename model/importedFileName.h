#pragma once

#include <optional>
#include <string>

// The name under which an imported plain-text maze is kept as a maze text
// file: the given name with every ".txt" (exact letter case) turned into
// ".mtf". Only a name that ends in ".txt" has one, so that the import never
// writes a file that is no maze text file, nor one under the input's own
// name: "BIG.TXT", "maze" or "maze.exe" give nullopt.
std::optional<std::string> importedFileName(const std::string& name);

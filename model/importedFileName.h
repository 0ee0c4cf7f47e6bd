#pragma once

#include <string>

// The name under which an imported plain-text maze is kept as a maze text
// file: the given name with every ".txt" (exact letter case) turned into
// ".mtf". Names written in capitals, such as "BIG.TXT", stay as they are.
std::string importedFileName(const std::string& name);

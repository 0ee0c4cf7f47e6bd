#pragma once

#include <string>
#include <vector>

// Starts the program arguments[0] with the further arguments, waits for it to
// end and gives what it wrote to its standard output in `output` (when not
// null). True when it ran and exited with 0.
bool runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

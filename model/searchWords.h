#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The words by which the maze files name a search algorithm code.

// "breadth", "depth" or "astart" (the spelling stored files and solvers
// know for A*); an empty word for any other code.
std::string searchWordFor(std::int32_t code);

// The code a whole word names, letter case and blanks included. "astar" and
// "astart" both stand for A*, so that what the writers put out reads back;
// nullopt for any other word, which leaves the maze's code as it was.
std::optional<std::int32_t> searchCodeOf(std::string_view word);

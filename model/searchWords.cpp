/*
 * Translates between search algorithm codes and the words maze files use, in both directions.
 */
#include "searchWords.h"

#include "objMaze.h"

std::string searchWordFor(std::int32_t code)
{
    // Each code maps to one word that searchCodeOf turns back into the same code.
    switch (code) {
    case srchBreadth:
        return "breadth";
    case srchDepth:
        return "depth";
    case srchAStar:
        return "astart";
    default:
        return "";
    }
}

std::optional<std::int32_t> searchCodeOf(std::string_view word)
{
    if (word == "breadth")
        return srchBreadth;
    if (word == "depth")
        return srchDepth;
    if (word == "astar" || word == "astart")
        return srchAStar;
    return std::nullopt;
}

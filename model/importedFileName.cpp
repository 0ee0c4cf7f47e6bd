/*
 * Turns a name ending in ".txt" into one with each ".txt" in it made ".mtf".
 */
#include "importedFileName.h"

std::optional<std::string> importedFileName(const std::string& name)
{
    static const std::string from = ".txt";
    static const std::string to = ".mtf";
    if (!name.ends_with(from))
        return std::nullopt;
    std::string renamed = name;
    // The search goes on past each replacement, so "a.txt.txt" gives "a.mtf.mtf".
    for (auto pos = renamed.find(from); pos != std::string::npos; pos = renamed.find(from, pos + to.size()))
        renamed.replace(pos, from.size(), to);
    return renamed;
}

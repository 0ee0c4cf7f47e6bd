#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class Point;

// One position fact of the fact files, word(point(row,column)) with its
// 1-based row first, put together in place: the writers make tens of
// thousands of them, and none needs a string of its own. An ending such as
// the solver's "." may follow.
class FactLine {
public:
    // An empty line.
    FactLine() = default;
    FactLine(std::string_view word, int row, int column, std::string_view ending = {});
    // The fact of a cell, or of an end point: its 0-based position, 1-based.
    FactLine(std::string_view word, const Point& p, std::string_view ending = {});

    std::string_view text() const { return {text_.data(), size_}; }

private:
    std::array<char, 64> text_; // only the first size_ characters are set
    std::size_t size_ = 0;
};

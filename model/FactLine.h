#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class Point;

// A word or an ending of a FactLine: a literal of at most maxLength
// characters, so that every line fits its place. A longer one, or a text
// made while the program runs, does not compile. It stands before FactLine
// rather than inside it: a default argument of FactLine's constructors calls
// its consteval constructor, which clang 14 refuses for a class nested in
// the one still being defined.
class FactLinePart {
public:
    static constexpr std::size_t maxLength = 16;

    template <std::size_t N>
        requires(N - 1 <= maxLength)
    consteval FactLinePart(const char (&literal)[N])
        : text_(literal, N - 1)
    {
    }
    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// One position fact of the fact files, word(point(row,column)) with its
// 1-based row first, put together in place: the writers make tens of
// thousands of them, and none needs a string of its own. An ending such as
// the solver's "." may follow.
class FactLine {
public:
    using Part = FactLinePart;
    static constexpr std::size_t maxPartLength = Part::maxLength;

    // An empty line.
    FactLine() = default;
    FactLine(Part word, int row, int column, Part ending = "");
    // The fact of a cell, or of an end point: its 0-based position, 1-based.
    FactLine(Part word, const Point& p, Part ending = "");

    std::string_view text() const { return {text_.data(), size_}; }

private:
    std::array<char, 64> text_; // only the first size_ characters are set
    std::size_t size_ = 0;
};

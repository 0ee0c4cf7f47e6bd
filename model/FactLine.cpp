/*
 * Writes the word, the fixed "(point(" and "))" around row and column, and the ending straight
 * into the line's own array, then keeps the count written as the line's length.
 */
#include "FactLine.h"

#include "Point.h"

#include <algorithm>
#include <charconv>

namespace {

char* put(char* out, std::string_view part)
{
    return std::copy(part.begin(), part.end(), out);
}

// An int has at most 11 characters, its sign included.
constexpr std::size_t maxNumberLength = 11;

char* put(char* out, int number)
{
    return std::to_chars(out, out + maxNumberLength, number).ptr;
}

} // namespace

FactLine::FactLine(Part word, int row, int column, Part ending)
{
    constexpr std::string_view between = "(point(,))";
    // The longest line, two 16-character parts, two 11-character ints and the 10 fixed characters,
    // comes to 64, so no write can pass the array's end.
    static_assert(2 * maxPartLength + 2 * maxNumberLength + between.size() <= std::tuple_size_v<decltype(text_)>);
    char* out = text_.data();
    out = put(out, word.text());
    out = put(out, "(point(");
    out = put(out, row);
    *out++ = ',';
    out = put(out, column);
    out = put(out, "))");
    out = put(out, ending.text());
    size_ = static_cast<std::size_t>(out - text_.data());
}

// Row is Y plus one and column X plus one: a cell at X 2, Y 0 becomes point(1,3).
FactLine::FactLine(Part word, const Point& p, Part ending)
    : FactLine(word, p.Y() + 1, p.X() + 1, ending)
{
}

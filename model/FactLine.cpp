#include "FactLine.h"

#include "Point.h"

#include <algorithm>
#include <charconv>

namespace {

// The words and endings are the formats' own few, far shorter than this;
// longer ones are cut so that the line always fits.
constexpr std::size_t maxPartLength = 16;

char* put(char* out, std::string_view part)
{
    return std::copy_n(part.data(), std::min(part.size(), maxPartLength), out);
}

// An int has at most 11 characters, its sign included.
char* put(char* out, int number)
{
    return std::to_chars(out, out + 11, number).ptr;
}

} // namespace

FactLine::FactLine(std::string_view word, int row, int column, std::string_view ending)
{
    static_assert(2 * maxPartLength + 2 * 11 + 10 <= std::tuple_size_v<decltype(text_)>);
    char* out = text_.data();
    out = put(out, word);
    out = put(out, "(point(");
    out = put(out, row);
    *out++ = ',';
    out = put(out, column);
    out = put(out, "))");
    out = put(out, ending);
    size_ = static_cast<std::size_t>(out - text_.data());
}

FactLine::FactLine(std::string_view word, const Point& p, std::string_view ending)
    : FactLine(word, p.Y() + 1, p.X() + 1, ending)
{
}

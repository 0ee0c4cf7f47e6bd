#include "FactLine.h"

#include "Point.h"

#include <algorithm>
#include <charconv>

FactLine::FactLine(std::string_view word, int row, int column, std::string_view ending)
{
    append(word);
    append("(point(");
    append(row);
    append(",");
    append(column);
    append("))");
    append(ending);
}

FactLine::FactLine(std::string_view word, const Point& p, std::string_view ending)
    : FactLine(word, p.Y() + 1, p.X() + 1, ending)
{
}

// What does not fit is cut: the words are the formats' own few, which fit
// with room to spare.
void FactLine::append(std::string_view part)
{
    const std::size_t taken = std::min(part.size(), text_.size() - size_);
    std::copy_n(part.data(), taken, text_.data() + size_);
    size_ += taken;
}

void FactLine::append(int number)
{
    const auto [end, error] = std::to_chars(text_.data() + size_, text_.data() + text_.size(), number);
    if (error == std::errc())
        size_ = static_cast<std::size_t>(end - text_.data());
}

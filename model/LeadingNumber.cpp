#include "LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace {

bool isDropped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isExponentLetter(char c)
{
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

// The text as the rule reads it, blanks, tabs and line feeds left out, one
// character at a time. A copy remembers where it stood, for looking ahead.
class KeptCharacters {
public:
    explicit KeptCharacters(std::string_view text)
        : text_(text)
    {
        skipDropped();
    }
    bool atEnd() const { return pos_ == text_.size(); }
    char next() const { return text_[pos_]; }
    void take()
    {
        ++pos_;
        skipDropped();
    }
    // Where the next character stands in the text.
    std::size_t position() const { return pos_; }

private:
    void skipDropped()
    {
        while (pos_ < text_.size() && isDropped(text_[pos_]))
            ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Appends the digits that come next to out; gives how many were taken.
std::size_t takeDigits(KeptCharacters& in, std::string& out)
{
    std::size_t taken = 0;
    for (; !in.atEnd() && isDigit(in.next()); in.take()) {
        out.push_back(in.next());
        ++taken;
    }
    return taken;
}

// The exponent is taken only when digits follow its letter and sign.
void takeExponent(KeptCharacters& in, std::string& out)
{
    KeptCharacters ahead = in;
    if (ahead.atEnd() || !isExponentLetter(ahead.next()))
        return;
    ahead.take();
    std::string exponent = "e";
    if (!ahead.atEnd() && isSign(ahead.next())) {
        exponent.push_back(ahead.next());
        ahead.take();
    }
    if (takeDigits(ahead, exponent) > 0) {
        out += exponent;
        in = ahead;
    }
}

// The number that the rule takes from the start of a text: its sign, digits,
// point and exponent in the form that from_chars reads, and where it ends in
// the text.
struct NumberText {
    std::string characters; // empty when no digit was taken
    std::size_t end = 0;
};

NumberText scanNumber(std::string_view text)
{
    KeptCharacters in(text);
    NumberText number;
    std::string& out = number.characters;
    if (!in.atEnd() && isSign(in.next())) {
        out.push_back(in.next());
        in.take();
    }
    std::size_t digits = takeDigits(in, out);
    if (!in.atEnd() && in.next() == '.') {
        out.push_back('.');
        in.take();
        digits += takeDigits(in, out);
    }
    if (digits == 0)
        return {};
    takeExponent(in, out);
    if (out.back() == '.')
        out.pop_back();
    number.end = in.position();
    return number;
}

// from_chars reads like the classic locale and costs a fraction of a stream;
// the stream is kept for the values outside double's range, whose handling
// it defines.
double parseClassic(const std::string& number)
{
    const char* first = number.data() + (number.front() == '+' ? 1 : 0);
    const char* last = number.data() + number.size();
    double parsed = 0;
    if (const auto [end, error] = std::from_chars(first, last, parsed); error == std::errc() && end == last)
        return parsed;
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail()) // out of double's range
        return number.find('-') == 0 ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    return value;
}

// The whole rule: sign, digits, point, more digits and exponent, converted
// with correct rounding.
double numberWithParts(std::string_view text)
{
    const NumberText number = scanNumber(text);
    return number.characters.empty() ? 0 : parseClassic(number.characters);
}

// A whole number as the files write it, whose value an int holds exactly.
struct PlainNumber {
    bool negative;
    int magnitude;
    double value() const
    {
        const auto v = static_cast<double>(magnitude);
        return negative ? -v : v;
    }
    std::int64_t whole() const { return negative ? -std::int64_t{magnitude} : magnitude; }
};

// The files hold whole numbers followed by a comma or a parenthesis: such a
// number is read in place, without copying the text. nullopt for anything
// else (a blank, tab or line feed, a point or an exponent letter at or after
// the digits, no digit, more than an int holds), which numberWithParts then
// reads.
std::optional<PlainNumber> plainWholeNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (!text.empty() && isSign(text.front()))
        text.remove_prefix(1);
    // from_chars would take a minus after the sign.
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    const char* last = text.data() + text.size();
    int magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), last, magnitude);
    if (error != std::errc())
        return std::nullopt;
    if (end != last && (isDropped(*end) || *end == '.' || isExponentLetter(*end)))
        return std::nullopt;
    return PlainNumber{negative, magnitude};
}

// The program never changes the rounding mode, and the default one takes a
// half to the even neighbour. NaN and the infinities fail with the values
// outside the count's range.
template <typename Count>
std::optional<Count> toCount(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<Count>::min() && rounded <= std::numeric_limits<Count>::max()))
        return std::nullopt;
    return static_cast<Count>(rounded);
}

template <typename Count>
std::optional<Count> wholeToCount(std::int64_t value)
{
    if (value < std::numeric_limits<Count>::min() || value > std::numeric_limits<Count>::max())
        return std::nullopt;
    return static_cast<Count>(value);
}

// A whole number needs no rounding: it is counted without a double between.
template <typename Count>
std::optional<Count> leadingCount(std::string_view text, int offset)
{
    if (const auto whole = plainWholeNumber(text))
        return wholeToCount<Count>(whole->whole() + offset);
    return toCount<Count>(numberWithParts(text) + offset);
}

} // namespace

double leadingNumber(std::string_view text)
{
    if (const auto whole = plainWholeNumber(text))
        return whole->value();
    return numberWithParts(text);
}

std::optional<std::uint8_t> toCount8(double value)
{
    return toCount<std::uint8_t>(value);
}

std::optional<std::int16_t> toCount16(double value)
{
    return toCount<std::int16_t>(value);
}

std::optional<std::uint8_t> leadingCount8(std::string_view text, int offset)
{
    return leadingCount<std::uint8_t>(text, offset);
}

std::optional<std::int16_t> leadingCount16(std::string_view text)
{
    return leadingCount<std::int16_t>(text, 0);
}

// The leading number's scan, on a text that holds nothing else: what it
// would drop inside the number here splits it into more than one.
std::optional<double> wholeNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (std::ranges::any_of(text, isDropped))
        return std::nullopt;
    const NumberText number = scanNumber(text);
    if (number.characters.empty() || number.end != text.size())
        return std::nullopt;
    return parseClassic(number.characters);
}

#include "LeadingNumber.h"

#include <charconv>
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

private:
    void skipDropped()
    {
        while (pos_ < text_.size() && isDropped(text_[pos_]))
            ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Up to this many digits a whole number converts to a double exactly.
constexpr std::size_t exactDigits = 15;

// A whole number as the files write it, up to exactDigits digits.
struct PlainNumber {
    bool negative;
    std::int64_t magnitude;
    double value() const
    {
        const auto v = static_cast<double>(magnitude);
        return negative ? -v : v;
    }
    std::int64_t whole() const { return negative ? -magnitude : magnitude; }
};

// The files hold whole numbers followed by a comma or a parenthesis: such a
// number is read in place, without copying the text, and its value is exact.
// nullopt for anything else (a blank, tab or line feed, a point or an
// exponent letter at or after the digits, no digit, too many digits), which
// numberWithParts then reads.
std::optional<PlainNumber> plainWholeNumber(std::string_view text)
{
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && isSign(text[0]))
        ++pos;
    const std::size_t firstDigit = pos;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        if (pos - firstDigit == exactDigits)
            return std::nullopt;
        magnitude = magnitude * 10 + (text[pos] - '0');
    }
    if (pos == firstDigit)
        return std::nullopt;
    if (pos < text.size()) {
        const char after = text[pos];
        if (isDropped(after) || after == '.' || isExponentLetter(after))
            return std::nullopt;
    }
    return PlainNumber{negative, magnitude};
}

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
void takeExponent(KeptCharacters in, std::string& out)
{
    if (in.atEnd() || !isExponentLetter(in.next()))
        return;
    in.take();
    std::string exponent = "e";
    if (!in.atEnd() && isSign(in.next())) {
        exponent.push_back(in.next());
        in.take();
    }
    if (takeDigits(in, exponent) > 0)
        out += exponent;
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

// The whole rule: sign, digits, point, more digits and exponent, gathered
// into a text of their own and converted with correct rounding.
double numberWithParts(std::string_view text)
{
    KeptCharacters in(text);
    std::string number;
    if (!in.atEnd() && isSign(in.next())) {
        number.push_back(in.next());
        in.take();
    }
    std::size_t digits = takeDigits(in, number);
    if (!in.atEnd() && in.next() == '.') {
        number.push_back('.');
        in.take();
        digits += takeDigits(in, number);
    }
    if (digits == 0)
        return 0;
    takeExponent(in, number);
    if (number.back() == '.')
        number.pop_back();
    return parseClassic(number);
}

// A value outside (min - 1, max + 1) rounds to a whole number outside the
// count's range, as does NaN, so only values within it are rounded: they fit
// a long long, whose conversion truncates whatever the rounding mode, and
// value - whole is then exact, so an exact half is told apart from a value
// just beside it and goes to the even neighbour.
template <typename Count>
std::optional<Count> toCount(double value)
{
    constexpr double below = static_cast<double>(std::numeric_limits<Count>::min()) - 1;
    constexpr double above = static_cast<double>(std::numeric_limits<Count>::max()) + 1;
    if (!(value > below && value < above))
        return std::nullopt;
    auto whole = static_cast<long long>(value);
    const double rest = value - static_cast<double>(whole);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0))
        ++whole;
    else if (rest < -0.5 || (rest == -0.5 && whole % 2 != 0))
        --whole;
    if (whole < std::numeric_limits<Count>::min() || whole > std::numeric_limits<Count>::max())
        return std::nullopt;
    return static_cast<Count>(whole);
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

// The length of the run of digits that starts at pos.
std::size_t digitsAt(std::string_view s, std::size_t pos)
{
    std::size_t end = pos;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    return end - pos;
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

std::optional<double> wholeNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::size_t pos = 0;
    if (pos < text.size() && isSign(text[pos]))
        ++pos;
    std::size_t digits = digitsAt(text, pos);
    pos += digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fraction = digitsAt(text, pos);
        pos += fraction;
        digits += fraction;
    }
    if (digits == 0)
        return std::nullopt;
    if (pos < text.size() && isExponentLetter(text[pos])) {
        ++pos;
        if (pos < text.size() && isSign(text[pos]))
            ++pos;
        const std::size_t exponent = digitsAt(text, pos);
        if (exponent == 0)
            return std::nullopt;
        pos += exponent;
    }
    // Anything left over means the text is more than one number.
    if (pos != text.size())
        return std::nullopt;
    return leadingNumber(text);
}

#include "LeadingNumber.h"

#include <cctype>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdlib>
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

std::string withoutDroppedCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!isDropped(c))
            kept.push_back(c);
    return kept;
}

// Appends the digits that start at pos to out; returns how many were taken.
std::size_t takeDigits(const std::string& s, std::size_t& pos, std::string& out)
{
    std::size_t taken = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        out.push_back(s[pos++]);
        ++taken;
    }
    return taken;
}

// The exponent is taken only when digits follow its letter and sign.
void takeExponent(const std::string& s, std::size_t pos, std::string& out)
{
    if (pos >= s.size())
        return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
    if (letter != 'E' && letter != 'D')
        return;
    std::size_t p = pos + 1;
    std::string exponent = "e";
    if (p < s.size() && (s[p] == '+' || s[p] == '-'))
        exponent.push_back(s[p++]);
    if (takeDigits(s, p, exponent) > 0)
        out += exponent;
}

// from_chars reads like the classic locale and costs a fraction of a stream,
// which weighs on files of tens of thousands of numbers; the stream is kept
// for the values outside double's range, whose handling it defines.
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

std::optional<double> roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

template <typename Count>
std::optional<Count> toCount(double value)
{
    const auto rounded = roundHalfEven(value);
    if (!rounded || *rounded < std::numeric_limits<Count>::min()
        || *rounded > std::numeric_limits<Count>::max())
        return std::nullopt;
    return static_cast<Count>(*rounded);
}

} // namespace

double leadingNumber(std::string_view text)
{
    const std::string s = withoutDroppedCharacters(text);
    std::size_t pos = 0;
    std::string number;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        number.push_back(s[pos++]);
    std::size_t digits = takeDigits(s, pos, number);
    if (pos < s.size() && s[pos] == '.') {
        number.push_back(s[pos++]);
        digits += takeDigits(s, pos, number);
    }
    if (digits == 0)
        return 0;
    takeExponent(s, pos, number);
    if (number.back() == '.')
        number.pop_back();
    return parseClassic(number);
}

std::optional<std::uint8_t> toCount8(double value)
{
    return toCount<std::uint8_t>(value);
}

std::optional<std::int16_t> toCount16(double value)
{
    return toCount<std::int16_t>(value);
}

std::optional<double> wholeNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    const std::string s(text);
    std::size_t pos = 0;
    std::string taken;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        ++pos;
    std::size_t digits = takeDigits(s, pos, taken);
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        digits += takeDigits(s, pos, taken);
    }
    if (digits == 0)
        return std::nullopt;
    if (pos < s.size() && (std::toupper(static_cast<unsigned char>(s[pos])) == 'E'
                           || std::toupper(static_cast<unsigned char>(s[pos])) == 'D')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            ++pos;
        if (takeDigits(s, pos, taken) == 0)
            return std::nullopt;
    }
    // Anything left over means the text is more than one number.
    if (pos != s.size())
        return std::nullopt;
    return leadingNumber(s);
}

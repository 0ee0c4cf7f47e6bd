#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How the readers take numbers out of a text: blanks, tabs and line feeds are
// dropped wherever they stand; then an optional sign, digits, optionally a
// point and more digits, and optionally an exponent (E or D, an optional sign,
// digits) are taken as far as they fit. No digit taken gives 0.
double leadingNumber(std::string_view text);

// Rounds to the nearest whole number, a half to the even neighbour; nullopt
// when the rounded value lies outside the count's range.
std::optional<std::uint8_t> toCount8(double value);
std::optional<std::int16_t> toCount16(double value);

// toCount8(leadingNumber(text) + offset) and toCount16(leadingNumber(text)),
// the same results, taken straight from the digits where the text begins
// with a plain whole number.
std::optional<std::uint8_t> leadingCount8(std::string_view text, int offset = 0);
std::optional<std::int16_t> leadingCount16(std::string_view text);

// The whole text read as one number of the same form: blanks and tabs may
// stand around it, nothing else; nullopt when the text is no such number.
std::optional<double> wholeNumber(std::string_view text);

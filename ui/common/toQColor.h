#pragma once

#include <QColor>

#include <cstdint>

// The maze's colours are 32-bit values with red in the low byte, then green,
// then blue; the high byte is not used.
QColor toQColor(std::uint32_t colour);

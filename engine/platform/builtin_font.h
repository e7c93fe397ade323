// The small bitmap font built into the program, for windows drawn before any pack is open.
#pragma once

#include <cstdint>

// Every glyph is 5 pixels wide and 9 rows tall: 7 rows above the baseline, 2 for descenders.
// Text advances a fixed cell, so widths need no table.
constexpr int32_t BUILTIN_GLYPH_WIDTH = 5;
constexpr int32_t BUILTIN_GLYPH_ROWS = 9;
constexpr int32_t BUILTIN_CELL_WIDTH = 6;
constexpr int32_t BUILTIN_LINE_HEIGHT = 11;

// The glyph's rows, top first; bit 4 is the leftmost column. Bytes outside printable ASCII
// get the '?' glyph, so no text can read outside the table.
const uint8_t* BuiltinGlyph(unsigned char c);

// Width in pixels of a line of text (no trailing gap after the last glyph).
int32_t BuiltinTextWidth(const char* text);

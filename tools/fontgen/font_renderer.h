// Rendering a font face into a glyph picture and the bitmap font file that maps codes to it.
#pragma once

#include "engine/res/image.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct TRgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// How the glyphs look: a fill that runs from fillTop to fillBottom down the line, an outline
// of outline pixels around it, and a drop shadow of the outlined glyph moved by shadowX,
// shadowY pixels (light from the top left puts it below and to the right).
struct TFontStyle {
    int32_t pixelSize = 24;
    int32_t outline = 2;
    int32_t shadowX = 2;
    int32_t shadowY = 2;
    // Pixels added to every advance; negative pulls letters together where the outline and
    // shadow would otherwise space them out (never below the ink's own width).
    int32_t tracking = 0;
    TRgba fillTop{255, 255, 255, 255};
    TRgba fillBottom{255, 255, 255, 255};
    TRgba outlineColour{40, 24, 16, 255};
    TRgba shadowColour{0, 0, 0, 120};
};

// One character's rectangle x1, y1, x2, y2 in the glyph picture.
struct TGlyphRecord {
    int32_t code = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// The glyph picture (32 bits) and one record per character the face can draw, by code.
struct TGlyphSheet {
    TImage image;
    std::vector<TGlyphRecord> glyphs;
};

// The character codes a game font holds: printable ASCII (32 to 126) and Latin-1 (160 to
// 255). Codes are Latin-1, which equals their Unicode value.
std::vector<int32_t> GameCharacterCodes();

// Renders every code of codes that the face at fontPath has a glyph for (space and the
// no-break space always). Every rectangle has the height of the whole line, so that glyphs
// drawn from the same top edge share one baseline; its width is the glyph's advance, widened
// to hold all of its ink, outline and shadow, since the engine draws each rectangle whole and
// moves on by its width. Throws TError 8 when the face cannot be opened, 9 when it cannot be
// set to the size.
TGlyphSheet RenderGlyphSheet(const std::string& fontPath, const TFontStyle& style,
                             const std::vector<int32_t>& codes);

// Writes the font file: the picture's name in double quotes, then one line of five integers
// (code, x1, y1, x2, y2) per glyph.
void WriteFontFile(std::ostream& out, const std::string& imageName, const TGlyphSheet& sheet);

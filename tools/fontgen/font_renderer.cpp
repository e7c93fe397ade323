// FreeType rendering of a face into outlined, shadowed glyph cells on one picture.
#include "tools/fontgen/font_renderer.h"

#include "engine/core/error.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Every sheet is this wide; its height grows with the rows of cells.
constexpr int32_t SHEET_WIDTH = 512;
constexpr int32_t CELL_GAP = 1; // transparent pixels between cells against filtering bleed

// These deleters release the library and face on every return or throw; in RenderGlyphSheet face
// is declared after library, so it is destroyed first.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// One rendered glyph before it is composed: its coverage bitmap and where it sits.
struct RawGlyph {
    int32_t code = 0;
    int32_t advance = 0;
    int32_t left = 0; // ink's left edge from the pen
    int32_t top = 0;  // ink's top edge above the baseline
    int32_t width = 0;
    int32_t height = 0;
    // Holds width times height bytes row by row, without the bitmap's pitch; width and height are
    // 0 for a blank.
    std::vector<uint8_t> coverage;
};

int32_t NextPowerOfTwo(int32_t value) {
    int32_t result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

// Porter-Duff "over" of colour with coverage alpha onto the pixel at p.
void BlendOver(uint8_t* p, const TRgba& colour, float alpha) {
    // colour is straight, not premultiplied, and its own alpha scales the coverage; nothing is
    // drawn at zero, which also keeps outA from being zero below. Example: srcA 0.5 over an opaque
    // pixel gives outA 1, each channel half source and half destination.
    const float srcA = alpha * (static_cast<float>(colour.a) / 255.0f);
    if (srcA <= 0.0f) {
        return;
    }
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    const float outA = srcA + dstA * (1.0f - srcA);
    const uint8_t src[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        const float value =
            (static_cast<float>(src[c]) * srcA + static_cast<float>(p[c]) * dstA * (1.0f - srcA)) /
            outA;
        p[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }
    p[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
}

TRgba Mix(const TRgba& a, const TRgba& b, float t) {
    // Per channel, t 0 gives a and t 1 gives b, rounded to the nearest value.
    auto lerp = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(x) * (1.0f - t) + static_cast<float>(y) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// The outline mask: the coverage grown by radius pixels with a soft, round edge.
std::vector<float> Dilate(const std::vector<float>& coverage, int32_t w, int32_t h,
                          int32_t radius) {
    if (radius <= 0) {
        return coverage;
    }
    std::vector<float> out(coverage.size(), 0.0f);
    const float reach = static_cast<float>(radius) + 0.5f;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const float c = coverage[static_cast<size_t>(y) * w + x];
            if (c <= 0.0f) {
                continue;
            }
            // The square reaches radius plus one each way, the whole span where the weight can be
            // above 0.
            for (int32_t dy = -radius - 1; dy <= radius + 1; ++dy) {
                for (int32_t dx = -radius - 1; dx <= radius + 1; ++dx) {
                    const int32_t tx = x + dx;
                    const int32_t ty = y + dy;
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) {
                        continue;
                    }
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Weight is 1 out to radius pixels from a covered pixel and falls linearly to
                    // 0 at radius plus one; with radius 2, distances 2, 2.5 and 3 weigh 1, 0.5 and
                    // 0.
                    const float weight = std::clamp(reach + 0.5f - distance, 0.0f, 1.0f);
                    float& target = out[static_cast<size_t>(ty) * w + tx];
                    // The strongest contribution wins, so overlapping spreads never add up past
                    // the coverage.
                    target = std::max(target, c * weight);
                }
            }
        }
    }
    return out;
}

} // namespace

// Printable ASCII, 32 to 126, then 160 to 255 of Latin-1: 191 codes in ascending order.
std::vector<int32_t> GameCharacterCodes() {
    std::vector<int32_t> codes;
    for (int32_t code = 32; code <= 126; ++code) {
        codes.push_back(code);
    }
    for (int32_t code = 160; code <= 255; ++code) {
        codes.push_back(code);
    }
    return codes;
}

TGlyphSheet RenderGlyphSheet(const std::string& fontPath, const TFontStyle& style,
                             const std::vector<int32_t>& codes) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw TError(ERR_BAD_DATA, "FreeType cannot start");
    }
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace) != 0) {
        throw TError(ERR_FILE_NOT_FOUND, fontPath);
    }
    Face face(rawFace);
    // The size is checked to lie in 4 to 256 first; a width of 0 makes FreeType use the height for
    // both.
    if (style.pixelSize < 4 || style.pixelSize > 256 ||
        FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(style.pixelSize)) != 0) {
        throw TError(ERR_BAD_DATA, fontPath + ": cannot be set to " +
                                       std::to_string(style.pixelSize) + " pixels");
    }

    std::vector<RawGlyph> raws;
    // Face metrics are 26.6 fixed point, so adding 63 before dividing by 64 rounds up to whole
    // pixels; above and below start at the face's ascender and descender and grow further down to
    // fit any taller ink.
    int32_t above = static_cast<int32_t>((face->size->metrics.ascender + 63) / 64);
    int32_t below = static_cast<int32_t>((-face->size->metrics.descender + 63) / 64);
    for (int32_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(code));
        // Both spaces get a record even when the face has no glyph for them.
        const bool blank = code == 32 || code == 160;
        if (index == 0 && !blank) {
            continue; // no record: the game sees a character the font cannot draw
        }
        RawGlyph raw;
        raw.code = code;
        if (index == 0) {
            // A face without a no-break space: the same width as its space.
            const FT_UInt space = FT_Get_Char_Index(face.get(), 32);
            if (space == 0 || FT_Load_Glyph(face.get(), space, FT_LOAD_DEFAULT) != 0) {
                // With no space glyph either, the advance is a third of the pixel size: 8 for 24
                // pixels.
                raw.advance = style.pixelSize / 3;
            } else {
                // Adding 32 before dividing by 64 rounds the 26.6 advance to the nearest pixel; no
                // tracking is added here.
                raw.advance = static_cast<int32_t>((face->glyph->advance.x + 32) / 64);
            }
            raws.push_back(std::move(raw));
            continue;
        }
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Tighter tracking never closes the gap between words.
        const int32_t faceAdvance = static_cast<int32_t>((slot->advance.x + 32) / 64);
        // Negative tracking is not applied to blanks; with an advance of 10, tracking -2 gives
        // letters 8 but a space stays 10, and the advance never goes below 0.
        raw.advance =
            std::max(0, faceAdvance + (blank ? std::max(0, style.tracking) : style.tracking));
        raw.left = slot->bitmap_left;
        raw.top = slot->bitmap_top;
        raw.width = static_cast<int32_t>(bitmap.width);
        raw.height = static_cast<int32_t>(bitmap.rows);
        // Only grey bitmaps are copied as coverage; an empty bitmap passes whatever its mode.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && raw.width * raw.height > 0) {
            continue; // a face of bitmap strikes only; nothing the outline could work on
        }
        raw.coverage.resize(static_cast<size_t>(raw.width) * raw.height);
        // Copied row by row, because FreeType rows are pitch bytes apart, which need not equal the
        // width.
        for (int32_t row = 0; row < raw.height; ++row) {
            std::memcpy(raw.coverage.data() + static_cast<size_t>(row) * raw.width,
                        bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch,
                        static_cast<size_t>(raw.width));
        }
        // Only inked glyphs raise above and below; below counts the ink rows under the baseline.
        if (raw.width * raw.height > 0) {
            above = std::max(above, raw.top);
            below = std::max(below, raw.height - raw.top);
        }
        raws.push_back(std::move(raw));
    }

    // The outline thickness pads every side of the ink; each shadow offset is split by the side it
    // reaches towards.
    const int32_t pad = style.outline;
    const int32_t shadowRight = std::max(0, style.shadowX);
    const int32_t shadowDown = std::max(0, style.shadowY);
    const int32_t shadowLeft = std::max(0, -style.shadowX);
    const int32_t shadowUp = std::max(0, -style.shadowY);
    // All cells share one height: ascent 18, descent 5, outline 2 and shadowY 2 give 18 + 5 + 4 +
    // 2 + 0 = 29 rows.
    const int32_t cellHeight = above + below + 2 * pad + shadowDown + shadowUp;

    // Lay the cells out in rows, in code order.
    struct Cell {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t penX = 0; // the pen's x inside the cell
    };
    std::vector<Cell> cells(raws.size());
    int32_t x = CELL_GAP;
    int32_t y = CELL_GAP;
    for (size_t i = 0; i < raws.size(); ++i) {
        const RawGlyph& raw = raws[i];
        // The cell is the advance, widened only where the ink with its outline and shadow
        // reaches past it, so the spacing stays the face's own.
        // A blank (the space) takes the outline and shadow room that every inked neighbour
        // takes, so that words stay apart as far as the face sets them.
        const bool inked = raw.width > 0 && raw.height > 0;
        // cellLeft goes negative when ink, outline or shadow reach left of the pen: left 1,
        // outline 2 and no left shadow give -1, so penX is 1.
        const int32_t cellLeft = inked ? std::min(0, raw.left - pad - shadowLeft) : 0;
        const int32_t cellRight =
            inked ? std::max(raw.advance, raw.left + raw.width + pad + shadowRight)
                  : raw.advance + 2 * pad + shadowLeft + shadowRight;
        Cell& cell = cells[i];
        cell.width = std::max(1, cellRight - cellLeft);
        cell.penX = -cellLeft;
        // A cell that would pass the sheet's right edge, gap included, starts a new row one cell
        // height and a gap lower.
        if (x + cell.width + CELL_GAP > SHEET_WIDTH) {
            x = CELL_GAP;
            y += cellHeight + CELL_GAP;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width + CELL_GAP;
    }
    TGlyphSheet sheet;
    // The height is the last row's bottom plus a gap, rounded up to a power of two; the width
    // stays 512.
    const int32_t height = NextPowerOfTwo(y + cellHeight + CELL_GAP);
    if (!sheet.image.Create(SHEET_WIDTH, height, 32)) {
        throw TError(ERR_BAD_DATA, fontPath + ": glyph picture too large");
    }
    std::memset(sheet.image.GetData(), 0, static_cast<size_t>(sheet.image.GetPitch()) * height);

    // The baseline sits below the top outline padding and the room for an upward shadow.
    const int32_t baseline = pad + shadowUp + above;
    for (size_t i = 0; i < raws.size(); ++i) {
        const RawGlyph& raw = raws[i];
        const Cell& cell = cells[i];
        const int32_t w = cell.width;
        const int32_t h = cellHeight;
        std::vector<float> fill(static_cast<size_t>(w) * h, 0.0f);
        for (int32_t row = 0; row < raw.height; ++row) {
            for (int32_t col = 0; col < raw.width; ++col) {
                const int32_t cx = cell.penX + raw.left + col;
                const int32_t cy = baseline - raw.top + row;
                if (cx >= 0 && cy >= 0 && cx < w && cy < h) {
                    fill[static_cast<size_t>(cy) * w + cx] =
                        static_cast<float>(
                            raw.coverage[static_cast<size_t>(row) * raw.width + col]) /
                        255.0f;
                }
            }
        }
        // The grown mask serves both as the outline and, shifted, as the shadow's shape.
        const std::vector<float> outline = Dilate(fill, w, h, style.outline);
        uint8_t* origin = sheet.image.GetData() +
                          static_cast<size_t>(cell.y) * sheet.image.GetPitch() +
                          static_cast<size_t>(cell.x) * 4;
        for (int32_t cy = 0; cy < h; ++cy) {
            // The fill's gradient runs over the letters' own height, from the top of the line
            // to the baseline and a little below.
            const float t = std::clamp(static_cast<float>(cy - pad - shadowUp) /
                                           static_cast<float>(above + below / 2),
                                       0.0f, 1.0f);
            const TRgba fillColour = Mix(style.fillTop, style.fillBottom, t);
            for (int32_t cx = 0; cx < w; ++cx) {
                uint8_t* p = origin + static_cast<size_t>(cy) * sheet.image.GetPitch() +
                             static_cast<size_t>(cx) * 4;
                // The shadow here is the mask at this position minus the shadow offset; shadow,
                // outline and fill are blended in that order, so the fill ends on top.
                const int32_t sx = cx - style.shadowX;
                const int32_t sy = cy - style.shadowY;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                    BlendOver(p, style.shadowColour, outline[static_cast<size_t>(sy) * w + sx]);
                }
                const size_t at = static_cast<size_t>(cy) * w + cx;
                // Without an outline the mask is the fill itself, so drawing it as an outline is
                // skipped.
                if (style.outline > 0) {
                    BlendOver(p, style.outlineColour, outline[at]);
                }
                BlendOver(p, fillColour, fill[at]);
            }
        }
        // The record spans the whole cell, outline and shadow room included, with x2 and y2 one
        // past its edge.
        sheet.glyphs.push_back({raw.code, cell.x, cell.y, cell.x + w, cell.y + h});
    }
    return sheet;
}

void WriteFontFile(std::ostream& out, const std::string& imageName, const TGlyphSheet& sheet) {
    out << "# Written by fontgen: the glyph picture, then code x1 y1 x2 y2 per character.\n";
    // The picture name is quoted on its own line, followed by one line per glyph in sheet order.
    out << "\"" << imageName << "\"\n";
    for (const TGlyphRecord& glyph : sheet.glyphs) {
        out << glyph.code << " " << glyph.x1 << " " << glyph.y1 << " " << glyph.x2 << " "
            << glyph.y2 << "\n";
    }
}

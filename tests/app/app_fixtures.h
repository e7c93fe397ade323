// Helpers shared by the front-end tests: small pictures, a grid font whose drawn glyphs tell
// their characters, and the texts read back from a recording display.
#pragma once

#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "fixtures.h"
#include "recording_display.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A 24-bit PNG of width x height below dir: a byte pattern, or one grey shade when shade is
// 0..255.
void WriteTestPng(const TempDir& dir, const std::string& relative, int32_t width, int32_t height,
                  int32_t shade = -1);

// A font file over the picture `image` (95 * 4 x 8 pixels) in which every printable character
// is a 4 x 8 cell: a drawn glyph tells its character by where it was cut from, and a text of n
// characters measures 4n.
std::string GridFontFile(const char* image);

struct TDrawnText {
    int32_t x;
    int32_t y;
    std::string text;
    bool operator==(const TDrawnText&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TDrawnText& text);

// The grid font's glyphs among the display's calls, joined into the texts they spell, in
// drawing order.
std::vector<TDrawnText> DrawnTexts(const TRecordingDisplay& display, const char* fontImage);

// The built content pack behind a software display with the game's resource lists loaded, for
// the tests that draw the real pictures. skipReason says why there is none (no pack built, no
// software display here); the lists' own errors are thrown.
class TPackDisplay {
public:
    explicit TPackDisplay(const char* packPath);

    // Reads back the frame drawn and writes it as a PNG at path, to be looked at.
    bool Shoot(const std::string& path, TImage& image) const;

    TFileSystem files;
    std::unique_ptr<TDisplay> display;
    std::string skipReason;
};

// The pixel at (x, y) of a 24- or 32-bit image as 0xRRGGBB.
uint32_t PixelAt(const TImage& image, int32_t x, int32_t y);

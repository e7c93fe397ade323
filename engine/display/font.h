// TFont: a bitmap font, one picture holding every character and a rectangle per code, drawn
// left to right with printf-style formatting.
#pragma once

#include "engine/core/text_string.h"
#include "engine/display/resource_manager.h"
#include "engine/display/surface.h"

#include <cstdarg>
#include <cstdint>

class TFileSystem;
class TStream;

class TFont : public TFontLink {
public:
    static constexpr int32_t GLYPH_COUNT = 256;
    // The formatted text with its terminator; longer text is cut to fit.
    static constexpr int32_t TEXT_SIZE = 2052;

    TFont() = default;
    ~TFont() override;

    // Clears the font, then reads fileName (text mode): the image's name, then records of
    // code, x1, y1, x2, y2 until the end. False when the file cannot be opened; errors in the
    // file are the reader's, a missing image is TError 8.
    bool Load(const char* fileName, TResourceManager& resourceManager, TFileSystem& fileSystem);
    // The same from a stream already open; the name is kept as given.
    void Read(const char* fileName, TStream& stream, TResourceManager& resourceManager);
    // Forgets every glyph, gives back the image and the name.
    void Clear();

    // Top-left corner of the text at (x, y), in screen pixels. Nothing without an image.
    void DrawText(int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void DrawTextAlpha(int32_t x, int32_t y, float alpha, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // The sum of the glyph widths and the greatest glyph height; either output may be null.
    void Measure(int32_t* widthOut, int32_t* heightOut, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // c is a character's byte value (a negative char counts as its unsigned byte).
    void GetGlyphSize(int32_t* widthOut, int32_t* heightOut, int32_t c) const;
    // The height of the small letter a: the spacing of lines.
    int32_t GetLineHeight() const;

    // Null until loaded, and for a file that named no image.
    TSurface* getImage() const { return image; }
    const char* getName() const { return name.Get(); }
    const TRect& getGlyph(int32_t code) const { return glyphs[code & 0xFF]; }

private:
    // Formats into the scratch buffer; false for a null format.
    bool Format(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
    void DrawFormatted(int32_t x, int32_t y, float alpha);

    TResourceManager* resourceManager = nullptr; // the one the image came from
    TSurface* image = nullptr;                   // one reference held
    TRect glyphs[GLYPH_COUNT] = {};
    char text[TEXT_SIZE] = {};
    TString name;
};

// Bitmap fonts: the font file, the walk that draws and measures a formatted text, and the
// resource manager's font list (kept here, where the font class is known).
#include "engine/display/font.h"

#include "engine/display/display.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

// Read calls this five times per record, so a record is a code followed by x1, y1, x2, y2 in that
// order.
int32_t ReadInteger(TScriptReader& reader) {
    reader.GetToken();
    int32_t value = reader.ReadInt();
    reader.Advance();
    return value;
}

// Rectangles come from files: their sizes and the pen are summed in 64 bits and brought back
// into 32 bits at the edge, so no value overflows.
int64_t Width(const TRect& glyph) {
    // Widening before subtracting: x2 = 2147483647 and x1 = -10 give 2147483657 here, where a
    // 32-bit subtraction would overflow.
    return int64_t{glyph.x2} - glyph.x1;
}

int64_t Height(const TRect& glyph) {
    return int64_t{glyph.y2} - glyph.y1;
}

// Saturates at the int32 bounds, so 2147483657 comes back as 2147483647.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

TFont::~TFont() {
    Clear();
}

bool TFont::Load(const char* fileName, TResourceManager& manager, TFileSystem& fileSystem) {
    // Clearing before opening means a failed open leaves an empty font, not the previous one.
    Clear();
    std::unique_ptr<TStream> stream = fileSystem.Open(fileName, "rt");
    if (!stream) {
        return false;
    }
    Read(fileName, *stream, manager);
    return true;
}

void TFont::Read(const char* fileName, TStream& stream, TResourceManager& manager) {
    // Read clears as well, since it can be called without Load.
    Clear();
    name = fileName;
    TScriptReader reader(&stream);
    reader.GetToken();
    TString imageName = reader.CopyToken();
    reader.Advance();
    image = manager.GetImage(imageName.Get());
    // Clear releases the image through this pointer, so it is set whenever image is, and the
    // manager must outlive the font.
    resourceManager = &manager;
    while (!reader.AtEnd()) {
        int32_t code = ReadInteger(reader);
        TRect glyph;
        glyph.x1 = ReadInteger(reader);
        glyph.y1 = ReadInteger(reader);
        glyph.x2 = ReadInteger(reader);
        glyph.y2 = ReadInteger(reader);
        // Records with codes outside 0..255 are still read in full, which keeps the reader on the
        // next record; a repeated code overwrites the earlier rectangle.
        if (code >= 0 && code < GLYPH_COUNT) { // other codes have no entry
            glyphs[code] = glyph;
        }
    }
}

void TFont::Clear() {
    for (TRect& glyph : glyphs) {
        glyph = TRect{};
    }
    if (image != nullptr) {
        resourceManager->Release(image);
        image = nullptr;
    }
    name.Clear();
}

// A failed vsnprintf still returns true, but with an empty buffer, so the caller draws or measures
// nothing.
bool TFont::Format(const char* format, va_list arguments) {
    if (format == nullptr) {
        text[0] = '\0';
        return false;
    }
    // vsnprintf stops at the buffer's end: longer text is cut, never written past it.
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0) {
        text[0] = '\0';
    }
    return true;
}

void TFont::DrawFormatted(int32_t x, int32_t y, float alpha) {
    int64_t pen = x;
    for (const char* p = text; *p != '\0'; ++p) {
        // The unsigned char cast sends bytes above 127 to slots 128..255 rather than a negative
        // index.
        const TRect& glyph = glyphs[static_cast<unsigned char>(*p)];
        // An undefined glyph is empty: nothing to draw, and its width of 0 leaves the pen
        // where it is.
        if (glyph.x2 > glyph.x1 && glyph.y2 > glyph.y1) {
            image->drawRegion(Clamp32(pen), y, glyph, glyph, false, false, alpha);
        }
        // The pen advances by each width: at x = 10, with 'a' 8 wide and 'b' 6 wide, "ab" draws
        // 'a' at 10 and 'b' at 18, ending at 24.
        pen += Width(glyph);
    }
}

void TFont::DrawText(int32_t x, int32_t y, const char* format, ...) {
    // With no image, the text is not formatted either, so the buffer keeps its earlier content.
    if (format == nullptr || image == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    Format(format, arguments);
    va_end(arguments);
    DrawFormatted(x, y, 1.0f);
}

void TFont::DrawTextAlpha(int32_t x, int32_t y, float alpha, const char* format, ...) {
    if (format == nullptr || image == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    Format(format, arguments);
    va_end(arguments);
    DrawFormatted(x, y, alpha);
}

void TFont::Measure(int32_t* widthOut, int32_t* heightOut, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Measure needs no image, and a null format yields 0 by 0.
    const bool formatted = Format(format, arguments);
    va_end(arguments);
    int64_t width = 0;
    int64_t height = 0;
    if (formatted) {
        for (const char* p = text; *p != '\0'; ++p) {
            const TRect& glyph = glyphs[static_cast<unsigned char>(*p)];
            width += Width(glyph);
            // Height is the tallest glyph, not a sum: heights 12 and 9 give 12.
            height = std::max(height, Height(glyph));
        }
    }
    if (widthOut != nullptr) {
        *widthOut = Clamp32(width);
    }
    if (heightOut != nullptr) {
        *heightOut = Clamp32(height);
    }
}

void TFont::GetGlyphSize(int32_t* widthOut, int32_t* heightOut, int32_t c) const {
    TRect glyph;
    // A negative value reads the slot of its unsigned byte, so -1 reads glyph 255.
    if (c >= -128 && c < GLYPH_COUNT) {
        glyph = glyphs[static_cast<unsigned char>(c)];
    }
    if (widthOut != nullptr) {
        *widthOut = Clamp32(Width(glyph));
    }
    if (heightOut != nullptr) {
        *heightOut = Clamp32(Height(glyph));
    }
}

int32_t TFont::GetLineHeight() const {
    // A font that defines no 'a' has a line height of 0.
    return Clamp32(Height(glyphs[static_cast<unsigned char>('a')]));
}

TFont* TResourceManager::LoadFont(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // The name comparison ignores case, so "Font.txt" and "font.txt" share one TFont; fonts
    // without a name are skipped.
    for (TFontLink* link = fonts; link != nullptr; link = link->next) {
        auto* font = static_cast<TFont*>(link);
        if (font->getName() != nullptr && EqualsIgnoringCase(font->getName(), name)) {
            return font;
        }
    }
    auto font = std::make_unique<TFont>();
    // On failure the unique_ptr deletes the font before anything links it into the list.
    if (!font->Load(name, *this, getFileSystem())) {
        return nullptr;
    }
    // The new font goes to the head of the list, and release stops the unique_ptr from deleting
    // it.
    font->next = fonts;
    fonts = font.get();
    return font.release();
}

// Pictures, the grid font and text read-back for the front-end tests.
#include "app_fixtures.h"

#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/res/image.h"

#include <cstdio>

#include <gtest/gtest.h>

void WriteTestPng(const TempDir& dir, const std::string& relative, int32_t width, int32_t height,
                  int32_t shade) {
    dir.Write(relative, "");
    TImage image;
    ASSERT_TRUE(image.Create(width, height, 24));
    // Every byte up to pitch times height is set, row padding included; with a negative shade byte
    // i gets i * 7 cut to 8 bits, e.g. byte 40 gets 280 - 256 = 24.
    for (int32_t i = 0; i < image.GetPitch() * height; ++i) {
        image.GetData()[i] = static_cast<uint8_t>(shade >= 0 ? shade : i * 7);
    }
    ASSERT_TRUE(image.Save((dir.Path() + "/" + relative).c_str()));
}

std::string GridFontFile(const char* image) {
    std::string text = std::string("\"") + image + "\"\n";
    for (int32_t c = 32; c < 127; ++c) {
        // Character c starts at x = (c - 32) * 4, e.g. 'A' (65) covers 132 to 136 over all 8 rows;
        // DrawnTexts reads this back.
        const int32_t x = (c - 32) * 4;
        text +=
            std::to_string(c) + " " + std::to_string(x) + " 0 " + std::to_string(x + 4) + " 8\n";
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const TDrawnText& text) {
    return out << "\"" << text.text << "\" at (" << text.x << ", " << text.y << ")";
}

std::vector<TDrawnText> DrawnTexts(const TRecordingDisplay& display, const char* fontImage) {
    std::vector<TDrawnText> texts;
    int32_t pen = 0;
    for (const TDrawCall& call : display.calls) {
        // Only region draws cut from the font picture count; any other call neither adds a glyph
        // nor moves the pen.
        if (call.kind != TDrawCall::DRAW_REGION || call.surface != fontImage) {
            continue;
        }
        // The inverse of GridFontFile's layout: a cut starting at x1 = 132 gives 132 / 4 + 32 =
        // 65, 'A'.
        const char c = static_cast<char>(call.subRect.x1 / 4 + 32);
        // A glyph opens a new text when it is not exactly where the pen stands (the previous
        // glyph's x plus 4) or lies on another row, so even a one-pixel gap splits a word in two.
        if (texts.empty() || call.x != pen || call.y != texts.back().y) {
            texts.push_back({call.x, call.y, ""});
        }
        texts.back().text += c;
        pen = call.x + 4;
    }
    return texts;
}

TPackDisplay::TPackDisplay(const char* packPath) {
    // Opening the file first tells a pack that was never built from one AddPack rejects, so
    // skipReason names the right case.
    std::FILE* pack = std::fopen(packPath, "rb");
    if (pack == nullptr) {
        skipReason = std::string("the content pack is not built: ") + packPath;
        return;
    }
    std::fclose(pack);
    if (!files.AddPack(packPath)) {
        skipReason = std::string("the content pack cannot be opened: ") + packPath;
        return;
    }
    files.AddSearchPath("");
    try {
        display = createDisplay(files, "Vorn's Vidazuvad", 640, 480, 32, false, RENDER_SOFTWARE);
    } catch (const TError& error) {
        skipReason = std::string("no software display here: ") + error.GetText();
        return;
    }
    for (const char* list : {"Guis.txt", "Bosses.txt", "Principal.txt"}) {
        display->LoadResourceList(list);
    }
}

bool TPackDisplay::Shoot(const std::string& path, TImage& image) const {
    // Each step runs only if the one before it worked: no display, no frame read back or a failed
    // save all give false.
    return display != nullptr && display->readDrawnFrame(image) && image.Save(path.c_str());
}

uint32_t PixelAt(const TImage& image, int32_t x, int32_t y) {
    // Bytes per pixel come from the image's bpp, so 24- and 32-bit rows are both walked right; the
    // first three bytes are taken as red, green and blue.
    const uint8_t* p = image.GetData() + y * image.GetPitch() + x * (image.GetBpp() / 8);
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

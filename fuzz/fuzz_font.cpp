// Fuzzing the font file, then drawing and measuring every byte through what it declares.
#include "fuzz_display.h"

#include "engine/core/error.h"
#include "engine/display/font.h"
#include "engine/res/stream.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    // The stream borrows this copy, which is declared first so that it outlives the stream.
    std::vector<uint8_t> bytes(data, data + size);
    TFileSystem files;
    TFuzzDisplay display(files);
    {
        TFont font;
        TMemoryStream stream("Tarvo.txt", bytes.data(), static_cast<int32_t>(size), false);
        try {
            font.Read("Tarvo.txt", stream, display.getResourceManager());
        } catch (const TError&) {
            font.Clear();
            FuzzCheck(display.live == 0);
            return 0;
        }
        std::string every;
        // Bytes 1 to 255: a zero would end the formatted text.
        for (int c = 1; c < 256; ++c) {
            every += static_cast<char>(c);
        }
        int32_t width = 0;
        int32_t height = 0;
        font.Measure(&width, &height, "%s", every.c_str());
        font.DrawText(-5, 7, "%s%d", every.c_str(), 12345);
        font.DrawTextAlpha(0, 0, 0.5f, "%s", every.c_str());
        if (auto* image = dynamic_cast<TFuzzSurface*>(font.getImage())) {
            FuzzCheck(image->draws <= 2 * 260);
        }
        int64_t sum = 0;
        int32_t tallest = 0;
        for (int c = 1; c < 256; ++c) {
            int32_t w = 0;
            int32_t h = 0;
            font.GetGlyphSize(&w, &h, c);
            const TRect& glyph = font.getGlyph(c);
            // Glyph widths are summed in 64 bits; the measured width is compared only when the sum
            // fits in 32 bits.
            sum += int64_t{glyph.x2} - glyph.x1;
            tallest = std::max(tallest, h);
        }
        if (sum >= INT32_MIN && sum <= INT32_MAX) {
            FuzzCheck(width == sum);
        }
        // The measured height must equal the tallest glyph.
        FuzzCheck(height == tallest);
        font.GetLineHeight();
        const std::string longText(4000, 'A');
        font.DrawText(0, 0, "%s", longText.c_str());
    }
    // Leaving the block destroys the font, which must release its image.
    FuzzCheck(display.live == 0);
    return 0;
}

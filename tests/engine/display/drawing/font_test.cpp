/*
 * Checks fonts read from a text file that names a picture and then lists glyph records, each a
 * code followed by a rectangle x1 y1 x2 y2. The fixture writes a 128 by 64 picture and a table in
 * which code 65 appears twice and codes 256 and -1 fall outside the table. Tarvo loads the font
 * through the display, which keeps one font per name. DrawText walks the formatted text glyph by
 * glyph and records one draw each, DrawnAt collects their x positions, and Measure, GetGlyphSize
 * and GetLineHeight are checked against the same records.
 */
#include "drawing_fixture.h"

#include "engine/core/error.h"
#include "engine/display/font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FontTest : public DrawingTest {
protected:
    FontTest() {
        WriteImage("Fuentes/Tarvo.tga", 128, 64);
        // A repeats: the last record counts. 233 is an accented letter of the Latin-1 page.
        WriteText("Fuentes/Tarvo.txt", "\"Fuentes\\Tarvo.tga\"\n"
                                       "65 1 1 2 2\n"
                                       "65 0 0 10 12\n"
                                       "66 10 0 18 12\n"
                                       "97 20 0 26 9\n"
                                       "53 30 0 37 11  # the digit 5\n"
                                       "233 40 0 46 14\n"
                                       "256 0 0 99 99\n"
                                       "-1 0 0 99 99\n");
    }

    // EXPECT is used rather than ASSERT, because ASSERT can only return from a void function. A
    // null result still fails the test.
    TFont* Tarvo() {
        TFont* font = display->LoadFont("Fuentes\\Tarvo.txt");
        EXPECT_NE(font, nullptr);
        return font;
    }

    // The glyph draws recorded since the last clear: x of each.
    std::vector<int32_t> DrawnAt() const {
        std::vector<int32_t> xs;
        for (const TDrawCall& call : display->calls) {
            // Every recorded call is expected to be a region draw. A call of another kind fails
            // the test, but its x is still collected.
            EXPECT_EQ(call.kind, TDrawCall::DRAW_REGION);
            xs.push_back(call.x);
        }
        return xs;
    }
};

// Rectangles are compared corner by corner.
bool SameRect(const TRect& a, const TRect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

} // namespace

// Each glyph is drawn at the pen, which then moves on by the glyph's width: A spans 0 to 10, so B
// starts at 110. Measure gives the summed width, 10 + 8 = 18, and the tallest glyph's height, 12.
TEST_F(FontTest, DrawsEachGlyphAtThePenAndMeasuresTheWalk) {
    TFont* font = Tarvo();
    display->calls.clear();
    font->DrawText(100, 50, "AB");
    ASSERT_EQ(display->calls.size(), 2u);
    for (const TDrawCall& call : display->calls) {
        EXPECT_EQ(call.surface, "Fuentes\\Tarvo.tga");
        EXPECT_EQ(call.y, 50);
        EXPECT_EQ(call.alpha, 1.0f);
        EXPECT_FALSE(call.flipH);
        EXPECT_FALSE(call.flipV);
        // The whole glyph rectangle serves as both the source region and the clip.
        EXPECT_TRUE(SameRect(call.subRect, call.clipRect));
    }
    EXPECT_EQ(display->calls[0].x, 100);
    EXPECT_TRUE(SameRect(display->calls[0].subRect, TRect{0, 0, 10, 12}));
    EXPECT_EQ(display->calls[1].x, 110);
    EXPECT_TRUE(SameRect(display->calls[1].subRect, TRect{10, 0, 18, 12}));

    int32_t width = -1;
    int32_t height = -1;
    font->Measure(&width, &height, "AB");
    EXPECT_EQ(width, 18);
    EXPECT_EQ(height, 12);
}

TEST_F(FontTest, TextsDrawAndMeasureAsTheirGlyphsSay) {
    TFont* font = Tarvo();
    struct Case {
        std::string text;
        std::vector<int32_t> drawnAt;
        int32_t width;
        int32_t height;
    };
    // The split literal keeps the hex escape to \xE9 alone; written as one literal, it would take
    // the a as a further hex digit. Code 233 is 6 by 14 and a then follows at x 6, so the text is
    // 12 wide and 14 tall.
    const Case cases[] = {
        {"", {}, 0, 0},
        {"A?B", {0, 10}, 18, 12}, // no record for '?': skipped, the pen stays
        {"a A", {0, 6}, 16, 12},  // nor for the blank
        {"\xE9"
         "a",
         {0, 6},
         12,
         14},             // codes above 127 are their unsigned byte
        {"\n", {}, 0, 0}, // a line feed is just another glyph, undefined here
    };
    for (const Case& c : cases) {
        display->calls.clear();
        // The text goes through %s, since DrawText and Measure take a printf format.
        font->DrawText(0, 0, "%s", c.text.c_str());
        EXPECT_EQ(DrawnAt(), c.drawnAt) << c.text;
        int32_t width = -1;
        int32_t height = -1;
        font->Measure(&width, &height, "%s", c.text.c_str());
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST_F(FontTest, FormatsLikePrintfAndDrawsWithTheGivenOpacity) {
    TFont* font = Tarvo();
    display->calls.clear();
    // 55 and A format to "55A". Each 5 is 7 wide (30 to 37), so the pen goes 5, 12, 19, and the
    // third draw is glyph A.
    font->DrawTextAlpha(5, 6, 0.25f, "%d%c", 55, 'A');
    ASSERT_EQ(display->calls.size(), 3u);
    EXPECT_EQ(DrawnAt(), (std::vector<int32_t>{5, 12, 19}));
    EXPECT_TRUE(SameRect(display->calls[2].subRect, TRect{0, 0, 10, 12}));
    for (const TDrawCall& call : display->calls) {
        EXPECT_EQ(call.alpha, 0.25f);
    }
    int32_t width = 0;
    font->Measure(&width, nullptr, "%05d", 5); // "00005": only the 5 has a glyph
    EXPECT_EQ(width, 7);
}

// A format only known at run time: the null case cannot be written as a literal.
#pragma GCC diagnostic ignored "-Wformat-security"

TEST_F(FontTest, NullFormatDrawsNothingAndMeasuresZero) {
    // A null format is accepted by all three calls: nothing is drawn and both sizes are set to 0.
    TFont* font = Tarvo();
    display->calls.clear();
    const char* none = nullptr;
    font->DrawText(0, 0, none);
    font->DrawTextAlpha(0, 0, 0.5f, none);
    EXPECT_TRUE(display->calls.empty());
    int32_t width = -1;
    int32_t height = -1;
    font->Measure(&width, &height, none);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// The formatted text is cut to TEXT_SIZE - 1 glyphs, each A 10 wide, before it is measured or
// drawn.
TEST_F(FontTest, TextLongerThanTheBufferIsCut) {
    TFont* font = Tarvo();
    const std::string text(3000, 'A');
    int32_t width = 0;
    font->Measure(&width, nullptr, "%s", text.c_str());
    EXPECT_EQ(width, (TFont::TEXT_SIZE - 1) * 10);
    display->calls.clear();
    font->DrawText(0, 0, "%s", text.c_str());
    EXPECT_EQ(display->calls.size(), static_cast<size_t>(TFont::TEXT_SIZE - 1));
}

TEST_F(FontTest, GlyphSizesLineHeightAndCodesOutsideTheTable) {
    TFont* font = Tarvo();
    struct Case {
        int32_t c;
        int32_t width;
        int32_t height;
    };
    // A negative code within a byte's range reads as that byte, so -23 is 256 - 23 = 233. The
    // codes 256, -1000 and 0, and codes with no record, give 0 by 0.
    const Case cases[] = {
        {'A', 10, 12}, {'a', 6, 9}, {233, 6, 14}, {-23, 6, 14}, // -23 is the signed byte 233
        {'?', 0, 0},   {0, 0, 0},   {255, 0, 0},  {256, 0, 0},  {-1000, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t width = -1;
        int32_t height = -1;
        font->GetGlyphSize(&width, &height, c.c);
        EXPECT_EQ(width, c.width) << c.c;
        EXPECT_EQ(height, c.height) << c.c;
    }
    // Either output may be left out.
    font->GetGlyphSize(nullptr, nullptr, 'A'); // either output may be left out
    EXPECT_EQ(font->GetLineHeight(), 9);
}

// LoadFont ignores letter case and returns the kept font, which keeps the name of its first load.
// A missing file or a null name gives null rather than throwing.
TEST_F(FontTest, OneFontPerNameKeptByTheDisplay) {
    TFont* font = Tarvo();
    EXPECT_EQ(display->LoadFont("FUENTES\\tarvo.TXT"), font);
    EXPECT_STREQ(font->getName(), "Fuentes\\Tarvo.txt");
    EXPECT_EQ(display->LoadFont("Fuentes\\NoHay.txt"), nullptr);
    EXPECT_EQ(display->LoadFont(nullptr), nullptr);
    TSurface* image = display->findSurface("Fuentes\\Tarvo.tga");
    ASSERT_NE(image, nullptr);
    // Only the font holds the picture.
    EXPECT_EQ(image->getRefCount(), 1);
    // The display frees its fonts, and with them their image, before its cache.
    display.reset();
}

// A font used directly, outside the display's list, is handed the resource manager and file system
// for Load. Clear releases its picture, after which it draws nothing and measures 0, and a missing
// file makes Load answer false.
TEST_F(FontTest, ClearForgetsGlyphsAndGivesBackTheImage) {
    TFont font;
    ASSERT_TRUE(font.Load("Fuentes\\Tarvo.txt", display->getResourceManager(), files));
    EXPECT_EQ(font.getImage()->getRefCount(), 1);
    font.Clear();
    EXPECT_EQ(font.getImage(), nullptr);
    EXPECT_EQ(font.getName(), nullptr);
    EXPECT_EQ(display->findSurface("Fuentes\\Tarvo.tga"), nullptr);
    int32_t width = -1;
    font.Measure(&width, nullptr, "AB");
    EXPECT_EQ(width, 0);
    display->calls.clear();
    font.DrawText(0, 0, "AB"); // no image: nothing
    EXPECT_TRUE(display->calls.empty());
    EXPECT_FALSE(font.Load("Fuentes\\NoHay.txt", display->getResourceManager(), files));
}

TEST_F(FontTest, FaultyFilesRaiseTheirErrorsAndAreNotKept) {
    struct Case {
        const char* text;
        int32_t code;
        const char* message; // null: the file name
    };
    // These errors are expected: fewer than five numbers in a record gives ERR_SCRIPT_END; commas,
    // a word or a letter where a number belongs give ERR_SCRIPT_INT; an empty file gives
    // ERR_SCRIPT_END; and a missing picture reports its own name instead of the font file's.
    const Case cases[] = {
        {"\"Fuentes\\Tarvo.tga\" 65 0 0 10", ERR_SCRIPT_END, nullptr},
        {"\"Fuentes\\Tarvo.tga\" 65 0 0 diez 12", ERR_SCRIPT_INT, nullptr},
        {"\"Fuentes\\Tarvo.tga\" 65, 0, 0, 10, 12", ERR_SCRIPT_INT, nullptr},
        {"\"Fuentes\\Tarvo.tga\" A 0 0 10 12", ERR_SCRIPT_INT, nullptr},
        {"", ERR_SCRIPT_END, nullptr},
        {"\"Fuentes\\NoHay.tga\" 65 0 0 10 12", ERR_FILE_NOT_FOUND, "Fuentes\\NoHay.tga"},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        // Each faulty file gets its own name, so no kept font can answer for it.
        const std::string name = "Rota" + std::to_string(n++) + ".txt";
        WriteText(name, c.text);
        try {
            display->LoadFont(name.c_str());
            ADD_FAILURE() << c.text;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code) << c.text;
            EXPECT_STREQ(error.GetText(), c.message != nullptr ? c.message : name.c_str())
                << c.text;
        }
        // The picture loaded before the error is released again.
        EXPECT_EQ(display->findSurface("Fuentes\\Tarvo.tga"), nullptr) << c.text;
        // A null list shows the failed load kept no font.
        EXPECT_EQ(display->getResourceManager().getFonts(), nullptr) << c.text;
    }
}

// A file that holds only a picture name still loads, with no glyphs: zero sizes and a line height
// of 0.
TEST_F(FontTest, AFileWithoutRecordsHasNoGlyphs) {
    WriteText("Solo.txt", "\"Fuentes\\Tarvo.tga\"\n");
    TFont* font = display->LoadFont("Solo.txt");
    ASSERT_NE(font, nullptr);
    int32_t width = -1;
    int32_t height = -1;
    font->Measure(&width, &height, "AB");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(font->GetLineHeight(), 0);
}

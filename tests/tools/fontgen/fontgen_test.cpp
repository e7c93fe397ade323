// The font generator: every game character gets a cell of the line's height holding its ink,
// the font file reads back through TFont with the same rectangles, and the program reports
// misuse.
#include "tools/fontgen/font_renderer.h"

#include "engine/core/error.h"
#include "engine/display/font.h"
#include "engine/res/file_system.h"
#include "fixtures.h"
#include "recording_display.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Only size, outline and shadow are set; every other field, such as tracking, keeps its TFontStyle
// default.
TFontStyle Style(int32_t size, int32_t outline, int32_t shadowX, int32_t shadowY) {
    TFontStyle style;
    style.pixelSize = size;
    style.outline = outline;
    style.shadowX = shadowX;
    style.shadowY = shadowY;
    return style;
}

// Sums the alpha byte (offset 3) over the glyph's cell, with rows of width × 4 bytes. Zero means
// the cell holds no ink.
int32_t AlphaSum(const TImage& image, const TGlyphRecord& g) {
    int32_t sum = 0;
    for (int32_t y = g.y1; y < g.y2; ++y) {
        for (int32_t x = g.x1; x < g.x2; ++x) {
            sum += image.GetData()[(static_cast<size_t>(y) * image.GetWidth() + x) * 4 + 3];
        }
    }
    return sum;
}

TEST(FontRenderer, DrawsEveryGameCharacterInCellsOfOneLineHeight) {
    struct Case {
        const char* what;
        TFontStyle style;
    };
    const std::vector<Case> cases = {
        {"plain", Style(16, 0, 0, 0)},
        {"outlined with a shadow", Style(24, 2, 2, 2)},
        {"shadow up and left", Style(20, 1, -3, -2)},
    };
    const std::vector<int32_t> codes = GameCharacterCodes();
    // The count matches printable ASCII (95 codes) plus the upper Latin-1 half (96 codes).
    ASSERT_EQ(codes.size(), 95u + 96u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TGlyphSheet sheet = RenderGlyphSheet(TEST_FACE, c.style, codes);
        // DejaVu Sans draws all of printable ASCII and Latin-1.
        ASSERT_EQ(sheet.glyphs.size(), codes.size());
        const TImage& image = sheet.image;
        ASSERT_EQ(image.GetBpp(), 32);
        // The first glyph's height sets the line height that every other cell must share, and it
        // can't be less than the pixel size.
        const int32_t height = sheet.glyphs[0].y2 - sheet.glyphs[0].y1;
        EXPECT_GE(height, c.style.pixelSize);
        for (size_t i = 0; i < sheet.glyphs.size(); ++i) {
            const TGlyphRecord& g = sheet.glyphs[i];
            EXPECT_EQ(g.code, codes[i]);
            EXPECT_EQ(g.y2 - g.y1, height) << "code " << g.code;
            EXPECT_GT(g.x2, g.x1) << "code " << g.code;
            EXPECT_GE(g.x1, 0);
            EXPECT_GE(g.y1, 0);
            EXPECT_LE(g.x2, image.GetWidth());
            EXPECT_LE(g.y2, image.GetHeight());
            // Each glyph is checked against all earlier ones, so every pair is tested once for
            // overlap.
            for (size_t j = 0; j < i; ++j) {
                const TGlyphRecord& h = sheet.glyphs[j];
                EXPECT_FALSE(g.x1 < h.x2 && h.x1 < g.x2 && g.y1 < h.y2 && h.y1 < g.y2)
                    << "codes " << g.code << " and " << h.code << " overlap";
            }
            // Only the space and code 160 may be blank; every other cell must hold some ink.
            const bool blank = g.code == 32 || g.code == 160;
            EXPECT_EQ(AlphaSum(image, g) == 0, blank) << "code " << g.code;
        }
    }
}

TEST(FontRenderer, TheSpaceKeepsWordsApartWhateverTheOutlineAndTracking) {
    // Inked cells grow by the outline and shadow and cannot shrink below their ink, so the
    // space takes the same room and tighter tracking leaves it alone.
    const auto width = [](const TGlyphSheet& sheet, int32_t code) {
        for (const TGlyphRecord& g : sheet.glyphs) {
            if (g.code == code) {
                return g.x2 - g.x1;
            }
        }
        return -1;
    };
    const TGlyphSheet plain = RenderGlyphSheet(TEST_FACE, Style(20, 0, 0, 0), {' ', 'n'});
    const TGlyphSheet outlined = RenderGlyphSheet(TEST_FACE, Style(20, 2, 1, 1), {' ', 'n'});
    TFontStyle tight = Style(20, 2, 1, 1);
    tight.tracking = -4;
    const TGlyphSheet tracked = RenderGlyphSheet(TEST_FACE, tight, {' ', 'n'});
    const int32_t space = width(plain, ' ');
    ASSERT_GT(space, 0);
    // An outline of 2 adds 2 on both sides and a shadow x of 1 adds 1, so the space grows by 2 × 2
    // + 1 = 5.
    EXPECT_EQ(width(outlined, ' '), space + 2 * 2 + 1);
    EXPECT_EQ(width(tracked, ' '), width(outlined, ' '));
}

TEST(FontRenderer, LeavesOutCharactersTheFaceLacks) {
    // Code 0x2603 (a snowman) is not in DejaVu Sans's Latin range of interest; ask for one code
    // the face surely lacks (a private-use one) beside two it has.
    const TGlyphSheet sheet = RenderGlyphSheet(TEST_FACE, Style(16, 1, 1, 1), {65, 0xE000, 66});
    ASSERT_EQ(sheet.glyphs.size(), 2u);
    EXPECT_EQ(sheet.glyphs[0].code, 65);
    EXPECT_EQ(sheet.glyphs[1].code, 66);
}

TEST(FontRenderer, RefusesAFaceItCannotOpen) {
    try {
        RenderGlyphSheet("/no/such/face.ttf", Style(16, 0, 0, 0), GameCharacterCodes());
        ADD_FAILURE() << "rendered";
    } catch (const TError& error) {
        // Any exception other than TError escapes the catch and fails the test.
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
    }
}

TEST(FontProgram, WritesAFontThatTFontReadsBack) {
    TempDir dir;
    const std::string stage = dir.Path() + "/stage";
    const TToolRun run =
        RunTool(FONTGEN_PATH,
                {"--outline", "2", "--shadow", "2", "2", "--fill", "ffe066", "--fill-bottom",
                 "ff8a1e", TEST_FACE, "20", stage, "Fuentes\\Prueba.txt", "Fuentes\\Prueba.png"});
    ASSERT_EQ(run.code, 0) << run.err;

    // The fill colours are left out of the expected style because only the image size and glyph
    // rectangles are compared.
    TFontStyle style = Style(20, 2, 2, 2);
    const TGlyphSheet expected = RenderGlyphSheet(TEST_FACE, style, GameCharacterCodes());

    // The font's names are relative, so the stage folder becomes the working directory and the
    // file system searches from there.
    WorkingDirectory cwd(stage);
    TFileSystem files;
    files.AddSearchPath("");
    TRecordingDisplay display(files);
    TFont* font = display.LoadFont("Fuentes\\Prueba.txt");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getImage(), nullptr);
    EXPECT_EQ(font->getImage()->getWidth(), expected.image.GetWidth());
    EXPECT_EQ(font->getImage()->getHeight(), expected.image.GetHeight());
    // Marks the codes the sheet defines; indexing by code relies on every code being below 256.
    std::vector<bool> defined(256, false);
    for (const TGlyphRecord& g : expected.glyphs) {
        defined[static_cast<size_t>(g.code)] = true;
        const TRect& r = font->getGlyph(g.code);
        EXPECT_EQ(r.x1, g.x1) << g.code;
        EXPECT_EQ(r.y1, g.y1) << g.code;
        EXPECT_EQ(r.x2, g.x2) << g.code;
        EXPECT_EQ(r.y2, g.y2) << g.code;
    }
    for (int32_t code = 0; code < 256; ++code) {
        if (!defined[static_cast<size_t>(code)]) {
            // Width starts at -1 so a call that leaves it untouched fails the check.
            int32_t width = -1;
            font->GetGlyphSize(&width, nullptr, code);
            EXPECT_EQ(width, 0) << "code " << code << " has no glyph";
        }
    }
    int32_t width = 0;
    int32_t height = 0;
    // "Hi %d" with 5 gives "Hi 5", so the measured width must be the plain sum of the cells of H,
    // i, space and 5, with nothing added between them.
    font->Measure(&width, &height, "Hi %d", 5);
    const int32_t sum = (font->getGlyph('H').x2 - font->getGlyph('H').x1) +
                        (font->getGlyph('i').x2 - font->getGlyph('i').x1) +
                        (font->getGlyph(' ').x2 - font->getGlyph(' ').x1) +
                        (font->getGlyph('5').x2 - font->getGlyph('5').x1);
    EXPECT_EQ(width, sum);
    EXPECT_EQ(height, font->GetLineHeight());
}

TEST(FontProgram, ReportsMisuse) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
    };
    const std::string out = dir.Path();
    // Bad numbers, colours, options or operand counts exit 2; a face that is missing or not a font
    // exits 1.
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0},
        {"missing operands", {TEST_FACE, "20"}, 2},
        {"size not a number", {TEST_FACE, "big", out, "F.txt", "F.png"}, 2},
        {"size out of range", {TEST_FACE, "1000", out, "F.txt", "F.png"}, 2},
        {"bad colour", {"--fill", "red", TEST_FACE, "20", out, "F.txt", "F.png"}, 2},
        {"outline too wide", {"--outline", "99", TEST_FACE, "20", out, "F.txt", "F.png"}, 2},
        {"unknown option", {"--bold", TEST_FACE, "20", out, "F.txt", "F.png"}, 2},
        {"missing face", {"/no/face.ttf", "20", out, "F.txt", "F.png"}, 1},
        {"not a face", {dir.Write("junk.ttf", "junk"), "20", out, "F.txt", "F.png"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TToolRun run = RunTool(FONTGEN_PATH, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
    }
}

} // namespace

// The atlas packer: pictures land on pages without overlapping and with their own pixels, the
// resource list names them in the format the engine reads, and the program reports misuse.
#include "tools/atlas/atlas_packer.h"

#include "engine/core/error.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// A picture whose every pixel tells its own name's seed and its position apart.
TImage Pattern(int32_t width, int32_t height, uint8_t seed) {
    // Each pixel takes four bytes at offset (y * width + x) * 4, with rows of exactly width
    // pixels. Byte 0 holds the seed and bytes 1 and 2 hold x and y cut to eight bits, so x = 299
    // stores 43.
    TImage image;
    EXPECT_TRUE(image.Create(width, height, 32));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.GetData() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = seed;
            p[1] = static_cast<uint8_t>(x);
            p[2] = static_cast<uint8_t>(y);
            // Alpha stays between 128 and 227 and is never zero. For example, x = 60 and y = 50
            // give 128 + 110 % 100 = 138.
            p[3] = static_cast<uint8_t>(128 + (x + y) % 100);
        }
    }
    return image;
}

// A picture to pack, given by name and size. Its pixels follow from its position in the list,
// through the seed that Pictures hands out.
struct Spec {
    const char* name;
    int32_t width;
    int32_t height;
};

std::vector<TAtlasPicture> Pictures(const std::vector<Spec>& specs) {
    std::vector<TAtlasPicture> pictures;
    // Seeds run 1, 2, 3… in list order. CheckPages rebuilds the expected pixels of spec s with
    // seed s + 1, so the two must stay in step.
    uint8_t seed = 1;
    for (const Spec& spec : specs) {
        pictures.push_back({spec.name, Pattern(spec.width, spec.height, seed++)});
    }
    return pictures;
}

// The test is true when both rectangles are on one page and closer than gap on both axes, with x2
// and y2 taken as exclusive. With gap 2 and a.x2 = 50, b.x1 = 51 counts as too close (51 < 52),
// while b.x1 = 52 passes. With gap 0 this is plain intersection.
bool Overlap(const TAtlasPlacement& a, const TAtlasPlacement& b, int32_t gap) {
    return a.page == b.page && a.x1 < b.x2 + gap && b.x1 < a.x2 + gap && a.y1 < b.y2 + gap &&
           b.y1 < a.y2 + gap;
}

// Every placement is on its page, keeps padding away from the others, and holds the pixels
// of its picture.
void CheckPages(const std::vector<TAtlasPage>& pages, const std::vector<Spec>& specs,
                int32_t padding) {
    std::vector<TAtlasPlacement> all;
    for (const TAtlasPage& page : pages) {
        for (const TAtlasPlacement& p : page.placements) {
            // Padding also holds between a placement and the page edges: x1 ≥ padding and x2 +
            // padding ≤ page width.
            EXPECT_GE(p.x1, padding) << p.name;
            EXPECT_GE(p.y1, padding) << p.name;
            EXPECT_LE(p.x2 + padding, page.image.GetWidth()) << p.name;
            EXPECT_LE(p.y2 + padding, page.image.GetHeight()) << p.name;
            all.push_back(p);
        }
    }
    // An ASSERT here only returns from this helper, so a count mismatch skips the pixel checks for
    // this case alone.
    ASSERT_EQ(all.size(), specs.size());
    // Every pair is compared once, across all pages; Overlap itself ignores pairs on different
    // pages.
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(Overlap(all[i], all[j], padding)) << all[i].name << " / " << all[j].name;
        }
    }
    for (size_t s = 0; s < specs.size(); ++s) {
        // The seed s + 1 matches what Pictures gave the s-th spec, so this is exactly the picture
        // that went in.
        const TImage expected =
            Pattern(specs[s].width, specs[s].height, static_cast<uint8_t>(s + 1));
        bool found = false;
        for (const TAtlasPlacement& p : all) {
            if (p.name != specs[s].name) {
                continue;
            }
            found = true;
            ASSERT_EQ(p.x2 - p.x1, specs[s].width);
            ASSERT_EQ(p.y2 - p.y1, specs[s].height);
            // The placement's page number is used as an index into pages, so the check expects
            // page numbers to match positions in the returned vector.
            const TImage& page = pages[static_cast<size_t>(p.page)].image;
            for (int32_t y = 0; y < specs[s].height; ++y) {
                // Rows are compared one at a time, each image with its own pitch, so a page's row
                // stride may differ from the picture's.
                ASSERT_EQ(
                    std::memcmp(page.GetData() + static_cast<size_t>(p.y1 + y) * page.GetPitch() +
                                    static_cast<size_t>(p.x1) * 4,
                                expected.GetData() + static_cast<size_t>(y) * expected.GetPitch(),
                                static_cast<size_t>(specs[s].width) * 4),
                    0)
                    << p.name << " row " << y;
            }
        }
        EXPECT_TRUE(found) << specs[s].name;
    }
}

TEST(AtlasPacker, PlacesPicturesApartWithTheirOwnPixels) {
    struct Case {
        const char* what;
        int32_t maxSize;
        int32_t padding;
        std::vector<Spec> specs;
        size_t pages;
    };
    // In "overflow", pictures of 100 plus 1 padding each side can't pair on a 128 page, so each
    // takes its own page. The 20×20 fits beside one of them: 1 + 100 + 1 + 20 + 1 = 123 ≤ 128,
    // which gives 3 pages. In "no padding", four 32×32 tiles fill a 64 page exactly.
    const std::vector<Case> cases = {
        {"one picture", 256, 2, {{"Graficos\\Guis\\Puntero.png", 32, 32}}, 1},
        {"mixed sizes on one page",
         512,
         2,
         {{"a", 180, 180},
          {"b", 180, 180},
          {"c", 44, 44},
          {"d", 300, 20},
          {"e", 9, 120},
          {"f", 1, 1}},
         1},
        {"no padding", 64, 0, {{"a", 32, 32}, {"b", 32, 32}, {"c", 32, 32}, {"d", 32, 32}}, 1},
        {"overflow onto more pages",
         128,
         1,
         {{"a", 100, 100}, {"b", 100, 100}, {"c", 100, 100}, {"d", 20, 20}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TAtlasPage> pages =
            TAtlasPacker(c.maxSize, c.padding).Pack(Pictures(c.specs));
        EXPECT_EQ(pages.size(), c.pages);
        for (const TAtlasPage& page : pages) {
            const int32_t w = page.image.GetWidth();
            const int32_t h = page.image.GetHeight();
            EXPECT_LE(w, c.maxSize);
            EXPECT_LE(h, c.maxSize);
            // w & (w - 1) clears the lowest set bit, so it is zero only for powers of two (and
            // zero itself). For example, 128 & 127 = 0 but 96 & 95 = 64.
            EXPECT_EQ(w & (w - 1), 0) << "width " << w << " is a power of two";
            EXPECT_EQ(h & (h - 1), 0) << "height " << h << " is a power of two";
        }
        CheckPages(pages, c.specs, c.padding);
    }
}

// Packing a list and its reverse must give identical list text and identical page bytes, so
// nothing in the result may depend on input order.
TEST(AtlasPacker, GivesTheSameBytesWhateverTheInputOrder) {
    const std::vector<Spec> specs = {{"x", 40, 30}, {"y", 40, 30}, {"z", 30, 40}, {"w", 12, 7}};
    std::vector<TAtlasPicture> forward = Pictures(specs);
    std::vector<TAtlasPicture> backward = Pictures(specs);
    std::reverse(backward.begin(), backward.end());
    const auto a = TAtlasPacker(128, 2).Pack(std::move(forward));
    const auto b = TAtlasPacker(128, 2).Pack(std::move(backward));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    std::ostringstream listA;
    std::ostringstream listB;
    WriteResourceList(listA, "Atlas", a);
    WriteResourceList(listB, "Atlas", b);
    EXPECT_EQ(listA.str(), listB.str());
    // Equal buffer sizes are asserted first, so the memcmp below never reads past the smaller
    // page.
    ASSERT_EQ(a[0].image.GetPitch() * a[0].image.GetHeight(),
              b[0].image.GetPitch() * b[0].image.GetHeight());
    EXPECT_EQ(std::memcmp(a[0].image.GetData(), b[0].image.GetData(),
                          static_cast<size_t>(a[0].image.GetPitch()) * a[0].image.GetHeight()),
              0);
}

// A map loads the pages of what it shows: the pictures of one chapter's scenery or of one
// creature never share a page with another's, however small they are.
TEST(AtlasPacker, GroupsByFolderKeepPagesOfTheirOwn) {
    // The expected groups are the folder part of the name, lower-cased, with a leading Graficos
    // folder dropped and any other top folder kept. Upper-case names land in the same group, and a
    // file straight inside Graficos gets the empty group.
    const struct {
        const char* name;
        const char* group;
    } groups[] = {
        {"Graficos\\Escenario\\Bosque\\Roca.png", "escenario\\bosque"},
        {"Graficos\\Escenario\\Bosque\\Hongos\\Chico.png", "escenario\\bosque"},
        {"Graficos\\Escenario\\Bajada.png", "escenario"},
        {"GRAFICOS\\ENEMIGOS\\Pirana\\Idle1.png", "enemigos\\pirana"},
        {"Graficos\\Sol.png", ""},
        {"Fuentes\\Tarvo.png", "fuentes"},
    };
    for (const auto& g : groups) {
        EXPECT_EQ(AtlasGroup(g.name), g.group) << g.name;
    }

    // A and B share the bosque group, while C (cueva) and D (escenario) each have a group of their
    // own. So three pages are expected, although all four 20×20 pictures would fit one 256 page.
    const std::vector<Spec> specs = {{"Graficos\\Escenario\\Bosque\\A.png", 20, 20},
                                     {"Graficos\\Escenario\\Bosque\\B.png", 20, 20},
                                     {"Graficos\\Escenario\\Cueva\\C.png", 20, 20},
                                     {"Graficos\\Escenario\\D.png", 20, 20}};
    const auto pages = TAtlasPacker(256, 1).Pack(Pictures(specs));
    ASSERT_EQ(pages.size(), 3u);
    std::map<std::string, int32_t> pageOf;
    for (const TAtlasPage& page : pages) {
        for (const TAtlasPlacement& placement : page.placements) {
            pageOf[placement.name] = placement.page;
        }
    }
    EXPECT_EQ(pageOf[specs[0].name], pageOf[specs[1].name]);
    EXPECT_NE(pageOf[specs[0].name], pageOf[specs[2].name]);
    EXPECT_NE(pageOf[specs[0].name], pageOf[specs[3].name]);
    EXPECT_NE(pageOf[specs[2].name], pageOf[specs[3].name]);
    CheckPages(pages, specs, 1);
}

TEST(AtlasPacker, RefusesWhatCannotBePacked) {
    struct Case {
        const char* what;
        std::vector<TAtlasPicture> pictures;
    };
    std::vector<Case> cases;
    // 65 pixels is wider than the 64 page even before padding.
    cases.push_back({"larger than a page", Pictures({{"big", 65, 10}})});
    // 64 fits the page but not with 1 padding on each side: 64 + 2 > 64.
    cases.push_back({"too big with its padding", Pictures({{"edge", 64, 64}})});
    // These two names differ only in letter case and must be refused as a pair.
    cases.push_back({"names equal but for case",
                     Pictures({{"Graficos\\A.png", 4, 4}, {"graficos\\a.PNG", 4, 4}})});
    // A default TImage has no pixels.
    Case empty{"an empty picture", {}};
    empty.pictures.push_back({"empty", TImage()});
    cases.push_back(std::move(empty));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Each refusal must be a TError with ERR_BAD_DATA; any other exception type escapes
            // the catch and fails the test.
            TAtlasPacker(64, 1).Pack(std::move(c.pictures));
            ADD_FAILURE() << "packed";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        }
    }
}

// Reads a list back with the engine's tokenizer, the way the resource manager does: group
// name, one skipped token, entries (name, skip, four numbers, two skips, four numbers, skip)
// until a closing brace.
std::map<std::string, std::pair<std::string, std::vector<int32_t>>>
ReadList(const std::string& text) {
    std::map<std::string, std::pair<std::string, std::vector<int32_t>>> entries;
    // The text is copied into a local buffer so the stream gets a mutable pointer that outlives
    // it.
    std::string bytes = text;
    TMemoryStream stream("Guis.txt", reinterpret_cast<uint8_t*>(bytes.data()),
                         static_cast<int32_t>(bytes.size()), false);
    TScriptReader reader(&stream);
    while (!reader.AtEnd()) {
        const std::string group = reader.GetToken();
        // The first Advance passes the group name and the second skips the one token that precedes
        // the entries.
        reader.Advance();
        reader.Advance();
        // Each entry is read until a token starting with '}' closes the group.
        while (reader.GetToken()[0] != '}') {
            const std::string name = reader.GetToken();
            reader.Advance();
            reader.Advance();
            std::vector<int32_t> numbers;
            // Eight numbers, each followed by one skipped token. After the fourth number, two more
            // tokens are skipped between the two rectangles.
            for (int i = 0; i < 8; ++i) {
                numbers.push_back(reader.ReadInt());
                reader.Advance();
                if (i == 3) {
                    reader.Advance();
                    reader.Advance();
                }
            }
            reader.Advance();
            // A repeated name keeps only its last entry, so a duplicate shows up as a short count.
            entries[name] = {group, numbers};
        }
        reader.Advance();
    }
    return entries;
}

// Each picture's entry must name its page through AtlasPageName and carry the placement rectangle
// twice.
TEST(AtlasPacker, WritesAListTheEngineReads) {
    const std::vector<Spec> specs = {{"Graficos\\Guis\\Titulo.png", 100, 60},
                                     {"Graficos\\Guis\\Puntero.png", 32, 32},
                                     {"Graficos\\Guis\\Volumen.png", 144, 16}};
    const auto pages = TAtlasPacker(256, 2).Pack(Pictures(specs));
    std::ostringstream out;
    WriteResourceList(out, "Graficos\\Atlas\\Guis", pages);
    const auto entries = ReadList(out.str());
    ASSERT_EQ(entries.size(), specs.size());
    for (const TAtlasPage& page : pages) {
        for (const TAtlasPlacement& p : page.placements) {
            const auto& entry = entries.at(p.name);
            EXPECT_EQ(entry.first, AtlasPageName("Graficos\\Atlas\\Guis", p.page));
            // Both four-number groups are expected to be x1, y1, x2, y2 of the placement.
            const std::vector<int32_t> rect = {p.x1, p.y1, p.x2, p.y2, p.x1, p.y1, p.x2, p.y2};
            EXPECT_EQ(entry.second, rect) << p.name;
        }
    }
}

TEST(AtlasProgram, PacksFilesAndReportsMisuse) {
    TempDir dir;
    const TImage picture = Pattern(20, 10, 7);
    const std::string first = dir.Write("render/Graficos/Guis/Uno.png", "");
    ASSERT_TRUE(picture.Save(first.c_str()));
    const std::string second = dir.Write("render/Graficos/Guis/Dos.png", "");
    ASSERT_TRUE(picture.Save(second.c_str()));
    // A file that exists but holds text rather than a PNG.
    const std::string broken = dir.Write("render/Graficos/Guis/Roto.png", "not a picture");
    const std::string out = dir.Path() + "/stage";
    const std::string root = dir.Path() + "/render";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
    };
    // Exit 0 means help or success, 2 means misuse of the command line (with "Usage:" on stderr),
    // and 1 means a picture that can't be read or lies outside the root.
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0},
        {"too few operands", {out, "Guis.txt"}, 2},
        {"unknown option", {"--fast", out, "Guis.txt", "A", root, first}, 2},
        {"bad size", {"--max-size", "big", out, "Guis.txt", "A", root, first}, 2},
        {"unreadable picture", {out, "Guis.txt", "Graficos\\Atlas\\Guis", root, broken}, 1},
        {"missing picture", {out, "Guis.txt", "Graficos\\Atlas\\Guis", root, root + "/no.png"}, 1},
        {"picture outside the root",
         {out, "Guis.txt", "A", root + "/Graficos", root + "/../x.png"},
         1},
        {"packed", {out, "Guis.txt", "Graficos\\Atlas\\Guis", root, first, second}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TToolRun run = RunTool(ATLAS_PATH, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.code == 2) {
            EXPECT_NE(run.err.find("Usage:"), std::string::npos);
        }
    }
    // Only the last case writes the list read here. Names are relative to the root with
    // backslashes, and the first page is the group name followed by 0.png.
    const auto entries = ReadList(dir.Read("stage/Guis.txt"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("Graficos\\Guis\\Uno.png").first, "Graficos\\Atlas\\Guis0.png");
    EXPECT_EQ(entries.at("Graficos\\Guis\\Dos.png").second.size(), 8u);
    // The page picture lands under the output folder, with the list's backslashes turned into
    // folders.
    EXPECT_FALSE(dir.Read("stage/Graficos/Atlas/Guis0.png").empty());
}

} // namespace

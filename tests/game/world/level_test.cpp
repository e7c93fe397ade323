// The map format, the loader's errors, the profiles, the camera limits and entity spawning.
#include "world_fixture.h"

#include "engine/core/error.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixture for level tests. The tests reach level, fake, LoadMap, List and the rest through
// WorldFixture, and gtest's Test supplies the per-test setup.
class LevelTest : public ::testing::Test, public WorldFixture {};

// The header and profile keywords appear in upper, lower and mixed case, so every assertion below
// also shows that keyword matching ignores case.
TEST_F(LevelTest, ReadsEveryHeaderEntryInAnyCase) {
    LoadMap("# a map\n"
            "TITULO \"La cueva\"\nsubtitulo Nivel_1\n"
            "musica \"Cueva.mid\"\nTiempo 120.5\nCOLOR 0.25 0.5 1\n"
            "capa 0 velocidad 0.5 {\n"
            "  DECORADO 10, 20, 1, \"roca.tga\"\n"
            "  entidad 100, 200, 0, \"arbol.tga\" \"Item\" \"1\"\n"
            "}\n"
            "Capa 15 Velocidad 2 { }\n"
            "PISO Lineamiento : 2 { (0, 400) (2000, 400) }\n"
            "Camara_Min lineamiento : 2 { (0, 0) (2000, 0) }\n"
            "camara_max LINEAMIENTO : 2 { (0, 600) (2000, 600) }\n");
    // LoadMap was given no name here, so the stored name is the fixture's default. The later
    // reload passes "dos.map" explicitly.
    EXPECT_STREQ(level->mapName.Get(), "uno.map");
    EXPECT_STREQ(level->music.Get(), "Cueva.mid");
    EXPECT_FLOAT_EQ(level->timeLimit, 120.5f);
    EXPECT_FLOAT_EQ(level->colour[0], 0.25f);
    EXPECT_FLOAT_EQ(level->colour[1], 0.5f);
    EXPECT_FLOAT_EQ(level->colour[2], 1.0f);
    EXPECT_FLOAT_EQ(level->layers[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(level->layers[15].speed, 2.0f);
    EXPECT_EQ(level->floor.count, 2);
    // Both camera-max points have y 600, so the profile is flat and any x between them reads 600.
    EXPECT_EQ(level->cameraMax.HeightAt(100), 600);
    // Loading stops the music once and then starts the header's file in loop mode.
    EXPECT_EQ(fake.musicStops, 1);
    EXPECT_EQ(fake.music, std::vector<std::string>{"Cueva.mid loop"});

    // Front insertion: the list runs from the last item written to the first.
    const auto items = List(level->layers[0].staticList);
    ASSERT_EQ(items.size(), 2u);
    // Item 0 is the Entidad line, written second. Item 1 is the Decorado line, written first.
    EXPECT_EQ(items[0]->GetKind(), 18);
    EXPECT_EQ(items[1]->GetKind(), 1);
    auto* decor = static_cast<TDecorado*>(items[1]);
    EXPECT_EQ(decor->x, 10);
    EXPECT_EQ(decor->y, 20);
    // The Decorado line's third number is 1, which becomes the mirrored flag.
    EXPECT_TRUE(decor->mirrored);
    EXPECT_EQ(decor->Width(), 8);
    auto* placement = static_cast<TEntidadMapa*>(items[0]);
    EXPECT_STREQ(placement->GetKeyword(), "Item");
    EXPECT_STREQ(placement->GetArguments(), "1");
    // The Entidad line's third number is 0, so this placement is not mirrored.
    EXPECT_FALSE(placement->mirrored);
    // An empty layer block still declares the layer but leaves its static list null.
    EXPECT_EQ(level->layers[15].staticList, nullptr);
}

TEST_F(LevelTest, DefaultsWithoutTheOptionalEntries) {
    LoadMap("Capa 3 Velocidad 1 {}\n");
    // No Tiempo entry gives a 300-second limit.
    EXPECT_FLOAT_EQ(level->timeLimit, 300.0f);
    EXPECT_EQ(level->music.Get(), nullptr);
    // With no Musica entry, the music call still happens, with a null name.
    EXPECT_EQ(fake.music, std::vector<std::string>{"(null) loop"});
    // Empty camera profiles count as x 0 and height 0: the right and bottom limits win.
    EXPECT_FLOAT_EQ(level->camX, -640.0f);
    // Worked numbers: the view is 640 by 480. The right limit is last x 0 minus 640, which is
    // -640. The bottom limit is height 0 minus 480, which is -480. Compare the 1900/900 camera
    // case, which lands on 2000 - 640 and 1000 - 480.
    EXPECT_FLOAT_EQ(level->camY, -480.0f);
}

TEST_F(LevelTest, ReloadingClearsTheLayersAndTheMusic) {
    // The first map sets music and fills layer 0. The second map must drop both.
    LoadMap("Musica a.mid Capa 0 Velocidad 1 { Decorado 1, 2, 0, roca.tga }");
    LoadMap("Capa 1 Velocidad 1 { }", "dos.map");
    EXPECT_EQ(level->layers[0].staticList, nullptr);
    EXPECT_EQ(level->music.Get(), nullptr);
    EXPECT_STREQ(level->mapName.Get(), "dos.map");
    // Every load stops the music, so two loads give two stops.
    EXPECT_EQ(fake.musicStops, 2);
    // The argument points at the level's own stored name, which Load then overwrites.
    level->Load(level->mapName.Get()); // its own name survives being replaced by itself
    EXPECT_STREQ(level->mapName.Get(), "dos.map");
}

// Layer indices must lie in 0..15: 16 and -1 fail here, while 15 loads in the first test. Loader
// errors carry the map name, an unknown layer entry carries "Layer error", and a missing picture
// carries the picture's name. Syntax errors use the script reader's own codes. A colour needs
// three floats, a point count needs its colon, a point needs its comma, and a negative or huge
// count is rejected.
TEST_F(LevelTest, BadMapsThrowTheirErrors) {
    struct Case {
        const char* text;
        int32_t code;
        const char* message; // null: the reader's message, not checked
    };
    const Case cases[] = {
        {"Capa 16 Velocidad 1 { }", ERR_BAD_DATA, "bad.map"},
        {"Capa -1 Velocidad 1 { }", ERR_BAD_DATA, "bad.map"},
        {"Nivel 3", ERR_BAD_DATA, "bad.map"},
        {"Capa 0 Velocidad 1 { Sprite 1, 2, 0, roca.tga }", ERR_BAD_DATA, "Layer error"},
        {"Piso Lineamiento : -2 { }", ERR_BAD_DATA, "bad.map"},
        {"Capa 0 Rapidez 1 { }", ERR_SCRIPT_WORD, nullptr},
        {"Capa 0 Velocidad 1 ( }", ERR_SCRIPT_CHAR, nullptr},
        {"Capa 0 Velocidad 1 { Decorado 1 2, 0, roca.tga }", ERR_SCRIPT_CHAR, nullptr},
        {"Capa 0 Velocidad 1 { Decorado 1, x, 0, roca.tga }", ERR_SCRIPT_INT, nullptr},
        {"Capa 0 Velocidad 1 { Decorado 1, 2, 0, roca.tga", ERR_SCRIPT_END, nullptr},
        {"Tiempo abc", ERR_SCRIPT_FLOAT, nullptr},
        {"Color 1 1", ERR_SCRIPT_FLOAT, nullptr},
        {"Piso Lineamiento 2 { (0, 1) (2, 3) }", ERR_SCRIPT_WORD, nullptr},
        {"Piso Lineamiento : 2 { (0, 1) (2 3) }", ERR_SCRIPT_WORD, nullptr},
        {"Piso Lineamiento : 2000000000 { (0, 1) }", ERR_SCRIPT_WORD, nullptr},
        {"Capa 0 Velocidad 1 { Decorado 1, 2, 0, nada.tga }", ERR_FILE_NOT_FOUND, "nada.tga"},
    };
    // SCOPED_TRACE prefixes any failure with the case's map text. A throw that is not a TError
    // escapes the loop and fails the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LoadMap(c.text, "bad.map");
            // ADD_FAILURE records the failure but lets the loop go on, unlike FAIL.
            ADD_FAILURE() << "no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code);
            if (c.message != nullptr) {
                EXPECT_STREQ(error.GetText(), c.message);
            }
        }
    }
}

// A map file that cannot be opened is reported as bad data whose text is the exact path given,
// backslash included.
TEST_F(LevelTest, AMissingMapIsCodeNineWithItsName) {
    try {
        level->Load("Mapas\\ninguno.map");
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        EXPECT_STREQ(error.GetText(), "Mapas\\ninguno.map");
    }
}

// Builds a profile by appending the points in the given order through AddPoint. An empty list
// gives an empty profile.
TLineamiento Profile(std::initializer_list<std::pair<int32_t, int32_t>> points) {
    TLineamiento profile;
    for (const auto& [x, y] : points) {
        profile.AddPoint(x, y);
    }
    return profile;
}

// Worked examples: from (0,400) to (100,300), x 50 gives 400 + (-100)(50)/100 = 350, and x -50
// gives 400 + (-100)(-50)/100 = 450 on segment 0. With five points, x 35 is on segment 3 (30..40)
// and gives 40 + 5 = 45. At x equal to or past the last point, the segment is the last index and
// the height is 0. One point or no points also give 0.
TEST(LineamientoTest, HeightsAndSegments) {
    struct Case {
        TLineamiento profile;
        int32_t x;
        int32_t segment;
        int32_t height;
    };
    const Case cases[] = {
        {Profile({{0, 400}, {100, 300}}), 50, 0, 350},
        {Profile({{0, 400}, {100, 300}}), -50, 0, 450}, // the first segment extended
        {Profile({{0, 400}, {100, 300}}), 100, 1, 0},   // no segment right of the last point
        {Profile({{0, 400}, {100, 300}}), 200, 1, 0},
        {Profile({{0, 400}, {10, 400}, {10, 300}}), 10, 1, 350}, // a vertical step: the mean
        {Profile({{0, 400}, {10, 400}, {10, 300}}), 5, 0, 400},
        {Profile({{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}}), 35, 3, 45},
        {Profile({{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}}), 10, 1, 20},
        {Profile({{0, 0}, {3, 10}}), 1, 0, 3}, // rounds toward zero
        {Profile({{0, 0}, {3, -10}}), 1, 0, -3},
        {Profile({{7, 400}}), 7, 0, 0},
        {Profile({{7, 400}}), -1000, 0, 0},
        {Profile({}), 5, 0, 0},
        // Far-out values: no overflow, the true height.
        {Profile({{0, 2000000000}, {2000000000, -2000000000}}), 1000000000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.profile.Segment(c.x), c.segment);
        EXPECT_EQ(c.profile.HeightAt(c.x), c.height);
    }
}

// The profile is first given four points. Read must discard them rather than append to them.
TEST(LineamientoTest, ReadingReplacesThePoints) {
    char text[] = "Lineamiento : 3 { (0, 400) (640, 400) (1280, 300) }";
    TMemoryStream stream("p", reinterpret_cast<uint8_t*>(text),
                         static_cast<int32_t>(std::strlen(text)), false);
    TScriptReader reader(&stream);
    TLineamiento profile = Profile({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    profile.Read(reader);
    EXPECT_EQ(profile.count, 3);
    EXPECT_EQ(profile.xs, (std::vector<int32_t>{0, 640, 1280}));
    EXPECT_EQ(profile.ys, (std::vector<int32_t>{400, 400, 300}));
    // AtEnd shows that Read consumed the closing brace as well as the points.
    EXPECT_TRUE(reader.AtEnd());
}

// The view is 640 by 480. X is clamped between the later first x and (the earlier last x - 640). Y
// is clamped between min-profile height and (max-profile height - 480). When the upper limit falls
// below the lower limit, the upper one wins. Case 6 shows this: 400 - 480 = -80 is under 100. In
// the last case, at x 1000 the min profile reads 100, so y 0 rises to 100.
TEST_F(LevelTest, CameraStaysInsideTheProfiles) {
    struct Case {
        const char* profiles;
        float camX, camY;
        float wantX, wantY;
    };
    const Case cases[] = {
        {"Camara_Min Lineamiento : 2 { (0, 0) (2000, 0) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (2000, 1000) }",
         500, 300, 500, 300},
        {"Camara_Min Lineamiento : 2 { (0, 0) (2000, 0) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (2000, 1000) }",
         -50, -20, 0, 0},
        {"Camara_Min Lineamiento : 2 { (0, 0) (2000, 0) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (2000, 1000) }",
         1900, 900, 1360, 520},
        // Left from the later first x, right from the earlier last x.
        {"Camara_Min Lineamiento : 2 { (100, 0) (3000, 0) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (2000, 1000) }",
         0, 0, 100, 0},
        // Narrower than the view: pinned to the right limit, here negative.
        {"Camara_Min Lineamiento : 2 { (0, 0) (300, 0) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (300, 1000) }",
         0, 0, -340, 0},
        // Less than 480 pixels between the profiles: pinned to the bottom limit.
        {"Camara_Min Lineamiento : 2 { (0, 100) (2000, 100) } "
         "Camara_Max Lineamiento : 2 { (0, 400) (2000, 400) }",
         10, 150, 10, -80},
        // Both profiles read at the view's left edge.
        {"Camara_Min Lineamiento : 2 { (0, 0) (2000, 200) } "
         "Camara_Max Lineamiento : 2 { (0, 1000) (2000, 2000) }",
         1000, 0, 1000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        // Each case reloads the map so its profiles replace the last ones. The camera is set after
        // the load because loading places the camera itself.
        LoadMap(c.profiles);
        level->camX = c.camX;
        level->camY = c.camY;
        level->ClampCamera();
        EXPECT_FLOAT_EQ(level->camX, c.wantX);
        EXPECT_FLOAT_EQ(level->camY, c.wantY);
    }
}

// Layer 0 is numbered before layer 2. Within a layer, numbering follows the list order, which is
// the reverse of the file because of front insertion. So 50 gets index 0; then 40, 30 and 10 get
// 1, 2 and 3. Entity 20 has argument "0", so it gets no index. Index 2 is in fake.taken, so entity
// 30 is not spawned, yet the total still counts 4.
TEST_F(LevelTest, TrackedItemsAreNumberedInListOrderAndTakenOnesSkipped) {
    fake.taken = {2};
    LoadMap("Capa 2 Velocidad 1 {\n"
            "  Entidad 10, 0, 0, roca.tga Item \"1\"\n" // index 3
            "  Entidad 20, 0, 0, roca.tga Item \"0\"\n" // not tracked
            "  Entidad 30, 0, 0, roca.tga Item \"1\"\n" // index 2: taken
            "  Decorado 5, 5, 0, arbol.tga\n"
            "  Entidad 40, 0, 0, roca.tga ITEM \"1\"\n" // index 1
            "}\n"
            "Capa 0 Velocidad 1 { Entidad 50, 0, 0, roca.tga Item \"1\" }\n"); // index 0 first
    level->SpawnEntities();
    EXPECT_EQ(fake.itemsTotal, 4);
    std::vector<std::pair<float, int32_t>> found;
    // Gathers the spawned objects from layers 0 and 2 in that order. Every one must be a test
    // item.
    for (int n : {0, 2}) {
        for (TLayerObject* o : List(level->layers[n].dynamicList)) {
            auto* item = dynamic_cast<TTestItem*>(o);
            ASSERT_NE(item, nullptr);
            found.emplace_back(item->pos.x, item->index);
        }
    }
    // Entities go to the front of the dynamic list, so the last one spawned comes first.
    const std::vector<std::pair<float, int32_t>> want{{50, 0}, {10, 3}, {20, -1}, {40, 1}};
    EXPECT_EQ(found, want);
    // The decor stays; the placements are gone.
    const auto statics = List(level->layers[2].staticList);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(statics[0]->GetKind(), 1);
    // Layer 0 held only a placement, so once it is spawned the static list is empty again.
    EXPECT_EQ(level->layers[0].staticList, nullptr);
}

TEST_F(LevelTest, SpawningScansArgumentsAndPlacesTheCameraOnTheHero) {
    // The hero's animation files must exist before spawning builds the hero.
    WriteHeroAnimations();
    LoadMap("Capa 1 Velocidad 1 {\n"
            "  Entidad 700, 300, 1, roca.tga Dino \"\"\n"
            "  Entidad 5, 6, 0, roca.tga Plataforma \"96.5\"\n"
            "  Entidad 7, 8, 0, roca.tga FinDeNivel \"2 FinJuego\"\n"
            "}\n");
    level->SpawnEntities();
    ASSERT_EQ(built.size(), 3u);
    // Built in list order, the reverse of the file, so the FinDeNivel line comes first. Its "2
    // FinJuego" scans into an int and a word.
    EXPECT_EQ(built[0].word, "FinJuego");
    EXPECT_EQ(built[0].ints[0], 2);
    EXPECT_FLOAT_EQ(built[1].reals[0], 96.5f);
    EXPECT_FLOAT_EQ(built[1].reals[1], 0.0f); // not supplied: zero
    // "96.5" yields a single scanned value. The unused reals stay zero.
    EXPECT_EQ(built[1].scanned, 1);
    EXPECT_EQ(pictures[1], "roca.tga");
    EXPECT_TRUE(built[2].mirror);
    EXPECT_FLOAT_EQ(built[2].pos.x, 700.0f);
    ASSERT_NE(fake.player, nullptr);
    // This map has no camera profiles, yet after spawning the camera reads 380, 160, not the -640,
    // -480 that loading alone gives.
    EXPECT_FLOAT_EQ(level->camX, 380.0f);
    EXPECT_FLOAT_EQ(level->camY, 160.0f);
}

TEST_F(LevelTest, AnUnknownKeywordIsCodeNineWithTheKeyword) {
    // The load succeeds, because an unknown keyword is only detected when spawning looks it up.
    LoadMap("Capa 0 Velocidad 1 { Entidad 1, 2, 0, roca.tga Unicornio \"3\" }");
    try {
        level->SpawnEntities();
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        EXPECT_STREQ(error.GetText(), "Unicornio");
    }
}

// ScanArguments counts conversions like sscanf. It stops at the first value that does not parse
// ("x" leaves 2), leaves unscanned slots at zero, and saturates an over-long %d at 2147483647. %s
// takes one word. Extra text is ignored, and an empty format scans nothing.
TEST(EntityTableTest, ScansLikeTheFormattedScan) {
    struct Case {
        const char* format;
        const char* text;
        int32_t scanned;
        int32_t i0, i1;
        float r0, r1;
        const char* word;
    };
    const Case cases[] = {
        {"%d %d %f", "1 -7 2.5", 3, 1, -7, 2.5f, 0, ""},
        {"%d %d %f", "  4", 1, 4, 0, 0, 0, ""},
        {"%f %f %f %f", "1 2 x 4", 2, 0, 0, 1, 2, ""},
        {"%d %s", "3 FinJuego extra", 2, 3, 0, 0, 0, "FinJuego"},
        {"%d", "99999999999", 1, 2147483647, 0, 0, 0, ""},
        {"%d", "", 0, 0, 0, 0, 0, ""},
        {"", "1 2 3", 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TEntityArgs args;
        TEntityTable::ScanArguments(c.format, c.text, args);
        EXPECT_EQ(args.scanned, c.scanned);
        EXPECT_EQ(args.ints[0], c.i0);
        EXPECT_EQ(args.ints[1], c.i1);
        EXPECT_FLOAT_EQ(args.reals[0], c.r0);
        EXPECT_FLOAT_EQ(args.reals[1], c.r1);
        EXPECT_STREQ(args.word.CStr(), c.word);
    }
    TEntityTable table;
    // Register rejects a format with a conversion that ScanArguments does not handle.
    EXPECT_THROW(table.Register("Malo", "%x", [](const TEntityArgs&) { return nullptr; }), TError);
}

} // namespace

/*
 * Checks how animation sets are read from .ani text, shared between users and played. The fixture
 * writes two frame pictures, an atlas whose regions are named by a resource list, and a file of
 * four animations. TAnimationManager::Get reads a set and hands back the same one for a name
 * differing only in letter case. TAnimationPlayer walks one animation's frames in time, and Make
 * reads a single-animation set from memory for the timing cases. Pictures go through the display's
 * resource manager, so the tests check their reference counts, their mirrored copies and their
 * release once the manager is gone.
 */
#include "drawing_fixture.h"

#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/res/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnimationTest : public DrawingTest {
protected:
    AnimationTest() {
        // Two 8 by 8 frames for the walking animation. The files are written with slashes, while
        // the .ani text names them with backslashes.
        WriteImage("Graficos/Caracol/Anda1.tga", 8, 8);
        WriteImage("Graficos/Caracol/Anda2.tga", 8, 8);
        WriteImage("Graficos/Atlas.tga", 64, 64);
        // No Muere.png is ever written. This list maps that name to a 16 by 16 region of the
        // atlas, so the Muere frame has to come out as a sub-surface.
        WriteText("Guis.txt", "\"Graficos\\Atlas.tga\" {\n"
                              " \"Graficos\\Caracol\\Muere.png\" = 0 0 16 16 , , 0 0 16 16 .\n"
                              "}\n");
        // The list is loaded here, ahead of any reading of the .ani file in the tests, so the
        // Muere name already resolves to its atlas region.
        display->LoadResourceList("Guis.txt");
        // The four animations come in this order: Anda, looping and flipped; Muere, with no flags;
        // Vacia, with no frames; and anda, a second Anda in lower case with LOOP in capitals. Both
        // spellings of Anda show Anda2.tga, and the # text inside the file is taken as a comment.
        WriteText("Graficos/Enemigos/Caracol.ani",
                  "Animaciones {\n"
                  "  Anda loop flip {\n"
                  "    (\"Graficos\\Caracol\\Anda1.tga\", 0.1)\n"
                  "    (\"Graficos\\Caracol\\Anda2.tga\", 0.1)\n"
                  "  }\n"
                  "  Muere {  # one frame from an atlas\n"
                  "    (\"Graficos\\Caracol\\Muere.png\", 0.5)\n"
                  "  }\n"
                  "  Vacia { }\n"
                  "  anda LOOP { (\"Graficos\\Caracol\\Anda2.tga\", 1) }\n"
                  "}\n");
    }

    // A set of one animation of the given durations over a single picture, read from memory.
    std::unique_ptr<TAnimation> Make(const std::vector<const char*>& durations, bool loop) {
        // F.tga is rewritten on each call, and every frame of the set shows this one 2 by 2
        // picture.
        WriteImage("F.tga", 2, 2);
        // For durations {"0.1", "0.2"} with loop set, this builds Animaciones { A Loop { ("F.tga",
        // 0.1) ("F.tga", 0.2) } }. Without loop the flag is left out and only an extra space
        // remains.
        std::string text = std::string("Animaciones { A ") + (loop ? "Loop" : "") + " {";
        for (const char* duration : durations) {
            text += std::string(" (\"F.tga\", ") + duration + ")";
        }
        text += " } }";
        // The set is read straight into an object the caller owns, outside any TAnimationManager.
        auto set = std::make_unique<TAnimation>("mem.ani", manager());
        // The stream reads the bytes of text, which stays alive until Read returns.
        TMemoryStream stream("mem.ani", reinterpret_cast<uint8_t*>(text.data()),
                             static_cast<int32_t>(text.size()), false);
        set->Read(stream);
        return set;
    }

    TResourceManager& manager() { return display->getResourceManager(); }
};

} // namespace

// Flags read as 1 or 0, and frames keep the order of the file.
TEST_F(AnimationTest, ReadsNamesFlagsAndFramesInFileOrder) {
    TAnimationManager animations(manager(), files);
    TAnimation* set = animations.Get("Graficos\\Enemigos\\Caracol.ani");
    ASSERT_EQ(set->GetCount(), 4);
    const TAnimation::TEntry& walk = set->GetEntry(0);
    EXPECT_STREQ(walk.name.Get(), "Anda");
    EXPECT_EQ(walk.loop, 1);
    EXPECT_EQ(walk.flip, 1);
    ASSERT_EQ(walk.frames.size(), 2u);
    EXPECT_STREQ(walk.frames[0].image->getName(), "Graficos\\Caracol\\Anda1.tga");
    EXPECT_STREQ(walk.frames[1].image->getName(), "Graficos\\Caracol\\Anda2.tga");
    EXPECT_FLOAT_EQ(walk.frames[1].duration, 0.1f);

    const TAnimation::TEntry& die = set->GetEntry(1);
    EXPECT_EQ(die.loop, 0);
    EXPECT_EQ(die.flip, 0);
    ASSERT_NE(dynamic_cast<TSubSurface*>(die.frames[0].image), nullptr); // an atlas entry
    // Vacia, written as { }, reads as an animation with no frames rather than as an error.
    EXPECT_TRUE(set->GetEntry(2).frames.empty());

    // Only the flipped animation's pictures are asked for their mirrored form, once per frame.
    EXPECT_EQ(display->mirrorsPrepared["Graficos\\Caracol\\Anda1.tga"], 1);
    // Anda2.tga is also used by the unflipped anda animation, yet its count stays at 1, because
    // that frame asks for no mirror.
    EXPECT_EQ(display->mirrorsPrepared["Graficos\\Caracol\\Anda2.tga"], 1);
    // The atlas gets no mirror request, since Muere carries no flip.
    EXPECT_EQ(display->mirrorsPrepared["Graficos\\Atlas.tga"], 0);
}

// Find ignores letter case and returns the first index in file order. An unknown name and a null
// name both give -1.
TEST_F(AnimationTest, FindGivesTheFirstMatchOrMinusOne) {
    TAnimationManager animations(manager(), files);
    TAnimation* set = animations.Get("Graficos\\Enemigos\\Caracol.ani");
    EXPECT_EQ(set->Find("ANDA"), 0); // "anda" at 3 comes later
    EXPECT_EQ(set->Find("Muere"), 1);
    EXPECT_EQ(set->Find("Salta"), -1);
    EXPECT_EQ(set->Find(nullptr), -1);
}

// The manager matches set names regardless of letter case, so the second Get returns the first
// set. The reference count of 2, one per animation using Anda2.tga, shows the file was read only
// once.
TEST_F(AnimationTest, TwoSpritesShareOneSetAndItsImagesLiveWithTheManager) {
    TSurface* frame = nullptr;
    {
        TAnimationManager animations(manager(), files);
        TAnimation* first = animations.Get("Graficos\\Enemigos\\Caracol.ani");
        TAnimation* second = animations.Get("graficos\\enemigos\\CARACOL.ANI");
        EXPECT_EQ(first, second);
        frame = display->findSurface("Graficos\\Caracol\\Anda2.tga");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRefCount(), 2); // two frames of the one set show it
        TAnimationPlayer a(*first);
        TAnimationPlayer b(*second);
        // Both players start on animation 0, frame 0, so they show the same surface.
        EXPECT_EQ(a.GetImage(), b.GetImage());
    }
    // Once the manager is destroyed at the end of the scope, every picture its set held, the atlas
    // included, is gone from the display.
    EXPECT_EQ(display->findSurface("Graficos\\Caracol\\Anda2.tga"), nullptr);
    EXPECT_EQ(display->findSurface("Graficos\\Atlas.tga"), nullptr);
}

// Each faulty text goes to its own file (Rota0.ani, Rota1.ani and so on) and to a fresh manager,
// so no set left over from an earlier case can answer the Get.
TEST_F(AnimationTest, FaultyFilesRaiseTheirErrorAndGiveBackTheirImages) {
    struct Case {
        const char* text;
        int32_t code;
        const char* message; // null: the file name
    };
    // These errors are expected: an unknown flag, text that ends early or an unclosed set gives
    // ERR_BAD_DATA; a missing comma, bracket or brace gives ERR_SCRIPT_CHAR; a wrong or absent
    // first word gives ERR_SCRIPT_WORD; and a duration that is not a number gives
    // ERR_SCRIPT_FLOAT. All of them report the .ani name, except a missing picture, which reports
    // its own name.
    const Case cases[] = {
        {"Animaciones { A Loop Rapido { } }", ERR_BAD_DATA, nullptr},
        {"Animaciones { A Loop", ERR_BAD_DATA, nullptr},
        {"Animaciones { A { (\"F.tga\", 0.1)", ERR_BAD_DATA, nullptr},
        {"Animaciones { A { (\"F.tga\", 0.1) }", ERR_BAD_DATA, nullptr},
        {"Animaciones { A { (\"F.tga\",", ERR_BAD_DATA, nullptr},
        {"Animaciones {", ERR_BAD_DATA, nullptr},
        {"Animaciones { A { (\"F.tga\" 0.1) } }", ERR_SCRIPT_CHAR, nullptr},
        {"Animaciones { A { \"F.tga\", 0.1) } }", ERR_SCRIPT_CHAR, nullptr},
        {"Animaciones { A { (\"F.tga\", 0.1 } }", ERR_SCRIPT_CHAR, nullptr},
        {"Animaciones A { }", ERR_SCRIPT_CHAR, nullptr},
        {"Animacion { }", ERR_SCRIPT_WORD, nullptr},
        {"", ERR_SCRIPT_WORD, nullptr},
        {"Animaciones { A { (\"F.tga\", lento) } }", ERR_SCRIPT_FLOAT, nullptr},
        {"Animaciones { A { (\"F.tga\", 0.1) (\"NoHay.tga\", 0.1) } }", ERR_FILE_NOT_FOUND,
         "NoHay.tga"},
    };
    // F.tga is written once. The last case loads it as a first frame before failing on NoHay.tga.
    WriteImage("F.tga", 2, 2);
    int32_t n = 0;
    for (const Case& c : cases) {
        const std::string name = "Rota" + std::to_string(n++) + ".ani";
        WriteText(name, c.text);
        TAnimationManager animations(manager(), files);
        try {
            animations.Get(name.c_str());
            ADD_FAILURE() << c.text;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code) << c.text;
            EXPECT_STREQ(error.GetText(), c.message != nullptr ? c.message : name.c_str())
                << c.text;
        }
        // Whatever a failed read had loaded, F.tga included, is already released while the manager
        // is still alive.
        EXPECT_EQ(display->findSurface("F.tga"), nullptr) << c.text;
    }
}

// A missing .ani file reports its name exactly as it was passed to Get.
TEST_F(AnimationTest, MissingFileIsCodeEightWithItsName) {
    TAnimationManager animations(manager(), files);
    try {
        animations.Get("Graficos\\NoHay.ani");
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
        EXPECT_STREQ(error.GetText(), "Graficos\\NoHay.ani");
    }
}

TEST_F(AnimationTest, UpdateWalksFramesByTheStrictRuleAndKeepsTheExcess) {
    struct Case {
        const char* what;
        std::vector<const char*> durations;
        bool loop;
        float start;
        float speed;
        std::vector<float> updates;
        bool result; // of the last update
        int32_t frame;
        float time;
    };
    // Tenths are not exact in binary floats, hence the tolerance when getTime is checked.
    const std::vector<const char*> tenths = {"0.1", "0.1", "0.1"};
    // Eighths and sixteenths are exact in binary floats, so the cases that land exactly on a
    // frame's end are free of rounding.
    const std::vector<const char*> eighths = {"0.125", "0.125", "0.125"};
    // A frame is left only when its time is strictly exceeded, and the excess is carried on. For
    // 0.25 s over tenths, 0.25 - 0.1 - 0.1 leaves 0.05 on frame 2. A one-shot of eighths given 1.0
    // s subtracts all three frames, leaving 0.625 on the last frame, and the update answers false.
    // After 0.4375 s the excess is 0.0625; adding 0.0625 makes 0.125, not past the last frame, so
    // the answer is true, while adding 0.125 makes 0.1875, past it, so the answer is false with
    // 0.0625 left. Negative speed makes the time negative, and that never passes a frame.
    const Case cases[] = {
        {"0.25 s over frames of 0.1 s", tenths, false, 0.0f, 1.0f, {0.25f}, true, 2, 0.05f},
        {"in two steps", tenths, false, 0.0f, 1.0f, {0.15f, 0.1f}, true, 2, 0.05f},
        // 0.44 s: back to the first frame after 0.3 s, then on to the second.
        {"speed 2 wraps a loop", tenths, true, 0.0f, 2.0f, {0.22f}, true, 1, 0.04f},
        // 0.5 s: three frames used up and the first one exactly spent again: still current.
        {"wraps onto an exact end", eighths, true, 0.0f, 2.0f, {0.25f}, true, 0, 0.125f},
        {"exact duration stays", eighths, false, 0.0f, 1.0f, {0.125f}, true, 0, 0.125f},
        {"just past moves on", eighths, false, 0.0f, 1.0f, {0.1875f}, true, 1, 0.0625f},
        {"end of a one-shot", eighths, false, 0.0f, 1.0f, {1.0f}, false, 2, 0.625f},
        // The excess is kept: false again only once the last frame is exceeded anew.
        {"ended, within the last frame",
         eighths,
         false,
         0.0f,
         1.0f,
         {0.4375f, 0.0625f},
         true,
         2,
         0.125f},
        {"ended, exceeded anew", eighths, false, 0.0f, 1.0f, {0.4375f, 0.125f}, false, 2, 0.0625f},
        {"start time skips frames", eighths, false, 0.3125f, 1.0f, {}, true, 2, 0.0625f},
        {"negative speed stays", eighths, true, 0.0f, -1.0f, {0.5f}, true, 0, -0.5f},
        {"half speed", eighths, false, 0.0f, 0.5f, {0.5f}, true, 1, 0.125f},
    };
    for (const Case& c : cases) {
        // A fresh set is made for each case.
        std::unique_ptr<TAnimation> set = Make(c.durations, c.loop);
        TAnimationPlayer player(*set);
        // When a case has no updates, Play's own answer is the one checked. In the start-time
        // case, 0.3125 - 0.125 - 0.125 leaves 0.0625 on frame 2.
        bool result = player.Play(0, c.start, c.speed);
        for (float seconds : c.updates) {
            result = player.Update(seconds);
        }
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(player.getFrame(), c.frame) << c.what;
        EXPECT_NEAR(player.getTime(), c.time, 1e-5f) << c.what;
        // Every frame shows F.tga, so this holds whichever frame is current.
        EXPECT_EQ(player.GetImage(), set->GetEntry(0).frames[0].image) << c.what;
    }
}

// A new player is on animation 0 at speed 1. Play switches animation, and any index outside 0 to
// count - 1 throws.
TEST_F(AnimationTest, PlayChoosesAnAnimationOrThrowsOutOfRange) {
    TAnimationManager animations(manager(), files);
    TAnimation* set = animations.Get("Graficos\\Enemigos\\Caracol.ani");
    TAnimationPlayer player(*set);
    EXPECT_EQ(player.getAnimation(), 0);
    EXPECT_EQ(player.getSpeed(), 1.0f);
    EXPECT_TRUE(player.Play(1, 0.0f, 1.0f));
    EXPECT_TRUE(dynamic_cast<TSubSurface*>(player.GetImage()) != nullptr);

    // An animation without frames shows nothing and reports false.
    EXPECT_FALSE(player.Play(2, 0.0f, 1.0f));
    EXPECT_EQ(player.GetImage(), nullptr);
    // Updating an animation with no frames also answers false.
    EXPECT_FALSE(player.Update(0.1f));

    // The count itself is the first index past the end.
    for (int32_t index : {set->GetCount(), -1, 1000}) {
        try {
            player.Play(index, 0.0f, 1.0f);
            ADD_FAILURE() << index;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
            EXPECT_STREQ(error.GetText(), "Animation out of range");
        }
    }
    // A set without animations cannot be played at all.
    WriteText("Vacio.ani", "Animaciones { }");
    TAnimation* empty = animations.Get("Vacio.ani");
    EXPECT_EQ(empty->GetCount(), 0);
    // The braces build a temporary player inside the macro, and making one over a set with no
    // animations throws.
    EXPECT_THROW(TAnimationPlayer{*empty}, TError);
}

TEST_F(AnimationTest, HugeTimesAndTimelessLoopsEndTheirUpdate) {
    // Walking a billion seconds frame by frame would never end: whole passes are dropped.
    std::unique_ptr<TAnimation> set = Make({"0.1", "0.2", "0.3"}, true);
    TAnimationPlayer player(*set);
    // The loop is 0.1 + 0.2 + 0.3 = 0.6 s long, so a start at a billion seconds has to land within
    // one pass.
    EXPECT_TRUE(player.Play(0, 1.0e9f, 1.0f));
    EXPECT_GE(player.getTime(), 0.0f);
    EXPECT_LE(player.getTime(), 0.6f);
    // 3.0e38 is still a finite float.
    EXPECT_TRUE(player.Update(3.0e38f));
    EXPECT_LE(player.getTime(), 0.6f);
    player.Play(0, 0.0f, 10.0f);
    // At speed 10, 3.0e38 scales past the largest float and becomes infinity, and the player
    // answers by starting over at time 0.
    EXPECT_TRUE(player.Update(3.0e38f)); // an infinite time starts over
    EXPECT_EQ(player.getTime(), 0.0f);

    // With every duration 0, the loop has no length to drop passes by; the update still ends, on
    // frame 0.
    std::unique_ptr<TAnimation> timeless = Make({"0", "0"}, true);
    TAnimationPlayer still(*timeless);
    EXPECT_TRUE(still.Update(1.0f));
    EXPECT_EQ(still.getFrame(), 0);

    // Durations of -1, 1 and 0.5 add up to 0.5. The check is only that such an update ends and
    // answers true.
    std::unique_ptr<TAnimation> opposite = Make({"-1", "1", "0.5"}, true);
    TAnimationPlayer swinging(*opposite);
    EXPECT_TRUE(swinging.Update(1.0e6f));
}

TEST_F(AnimationTest, FrameDrawsThroughTheDisplay) {
    TAnimationManager animations(manager(), files);
    TAnimationPlayer player(*animations.Get("Graficos\\Enemigos\\Caracol.ani"));
    // 0.15 s passes Anda's first 0.1 s frame, so Anda2.tga is shown.
    player.Update(0.15f);
    // Earlier calls are cleared, so only the one draw below is recorded.
    display->calls.clear();
    player.GetImage()->draw(30, 40, true, false, 1.0f);
    ASSERT_EQ(display->calls.size(), 1u);
    EXPECT_EQ(display->calls[0].surface, "Graficos\\Caracol\\Anda2.tga");
    EXPECT_EQ(display->calls[0].x, 30);
    // The flip asked of the frame reaches the display unchanged.
    EXPECT_TRUE(display->calls[0].flipH);
}

// The shared asset cache: one reference per picture, one request per sound, the animation sets
// with their frames, and everything given back in one place.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "sound_log.h"

#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/display/surface.h"
#include "engine/res/file_system.h"
#include "game/world/asset_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AssetCacheTest : public ::testing::Test {
protected:
    AssetCacheTest() {
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        dir.Write("Graficos/Otra.tga", TgaPicture(4, 4));
        // The animation file names its frame with a backslash path, which the cache resolves
        // through the same file system as a plain picture request.
        dir.Write("Graficos/Cosa.ani",
                  "Animaciones { Gira Loop { (\"Graficos\\Otra.tga\", 0.1) } }\n");
        // The trailing slash lets requested names be joined straight onto the temporary directory.
        files.AddSearchPath((dir.Path() + "/").c_str());
        display = std::make_unique<TRecordingDisplay>(files);
        cache = std::make_unique<TAssetCache>(*display, files, &sounds);
    }

    TempDir dir;
    TFileSystem files;
    TSoundLog sounds;
    std::unique_ptr<TRecordingDisplay> display;
    // Being declared last, the cache is destroyed before the display it was built on.
    std::unique_ptr<TAssetCache> cache;
};

TEST_F(AssetCacheTest, HoldsOneReferencePerPictureWhateverTheCaseOfItsName) {
    TSurface* first = cache->GetImage("Graficos\\Cosa.tga");
    ASSERT_NE(first, nullptr);
    // Lookup ignores letter case, so the second request returns the same surface instead of
    // loading again.
    EXPECT_EQ(cache->GetImage("GRAFICOS\\cosa.TGA"), first);
    // The single reference is the cache's own: the repeated lookup did not add one.
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(cache->GetImageCount(), 1);
    // A null name returns null rather than throwing.
    EXPECT_EQ(cache->GetImage(nullptr), nullptr);

    first->addRef(); // the test's own hold, to see the cache let go
    // With the test's hold the count was 2; releasing drops only the cache's reference and empties
    // its table.
    cache->Release();
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(cache->GetImageCount(), 0);
    // Gives back the test's own hold through the display.
    display->Release(first);
}

TEST_F(AssetCacheTest, AMissingPictureIsAnErrorNamingIt) {
    try {
        // The error carries the name exactly as it was requested, backslash included.
        cache->GetImage("Graficos\\Nada.png");
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
        EXPECT_STREQ(error.GetText(), "Graficos\\Nada.png");
    }
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache->GetImageCount(), 0);
}

TEST_F(AssetCacheTest, AsksForEachSoundOnceWithTheFirstChannelCount) {
    sounds.missing.insert("Sonidos\\Nada.wav");
    TSound* pump = cache->GetSound("Sonidos\\Pump.wav", 2);
    ASSERT_NE(pump, nullptr);
    // A second request, in other case and with four channels, returns the same sound; the recorded
    // channel count stays at the first request's 2.
    EXPECT_EQ(cache->GetSound("sonidos\\PUMP.wav", 4), pump);
    EXPECT_EQ(cache->GetSound("Sonidos\\Nada.wav", 1), nullptr);
    // A missing sound is remembered too: the log shows it was asked for only once.
    EXPECT_EQ(cache->GetSound("Sonidos\\Nada.wav", 1), nullptr);
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"Sonidos\\Pump.wav", "Sonidos\\Nada.wav"}));
    EXPECT_EQ(sounds.voices["Sonidos\\Pump.wav"], 2);

    // After a release nothing of the old sound system is kept: the next request asks again.
    cache->Release();
    EXPECT_EQ(cache->GetSoundCount(), 0);
    cache->GetSound("Sonidos\\Pump.wav", 3);
    EXPECT_EQ(sounds.asked.size(), 3u);

    // With no sound system, every sound request yields null.
    TAssetCache silent(*display, files, nullptr);
    EXPECT_EQ(silent.GetSound("Sonidos\\Pump.wav", 1), nullptr);
}

TEST_F(AssetCacheTest, AnimationSetsAreSharedAndGiveTheirFramesBackOnRelease) {
    TAnimation& set = cache->GetAnimation("Graficos\\Cosa.ani");
    EXPECT_EQ(&cache->GetAnimation("graficos\\cosa.ANI"), &set);
    TSurface* frame = set.GetEntry(0).frames[0].image;
    ASSERT_NE(frame, nullptr);
    frame->addRef();
    // The count read here includes both the cache's hold through the set and the test's.
    const int32_t held = frame->getRefCount();
    cache->Release();
    // Releasing the cache drops exactly one reference from the frame.
    EXPECT_EQ(frame->getRefCount(), held - 1);
    display->Release(frame);
    // Usable again: the set is read anew.
    EXPECT_EQ(cache->GetAnimation("Graficos\\Cosa.ani").GetCount(), 1);
    // A missing animation file throws instead of returning an empty set.
    EXPECT_THROW(cache->GetAnimation("Graficos\\Nada.ani"), TError);
}

} // namespace

// Fuzzing the slide-show file, then stepping the show to its end and drawing every step.
#include "fuzz_display.h"

#include "app/presentation.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/input/controls.h"
#include "engine/res/stream.h"

#include <vector>

namespace {

// Hands out no sounds and no music and reports full volume, so the show plays with no audio.
class TFuzzSoundSystem : public TSoundSystem {
public:
    TSound* GetSound(const char*, int32_t) override { return nullptr; }
    void SetSoundVolume(float) override {}
    float GetSoundVolume() override { return 1.0f; }
    TMusic* GetMusic(const char*) override { return nullptr; }
    void SetMusicVolume(float) override {}
    float GetMusicVolume() override { return 1.0f; }
};

// Counts the ways a show can end: each level load or return to the main menu adds one, and the
// test requires exactly one.
class TFuzzHost : public TPresentationHost {
public:
    const TControls& GetControls() const override { return controls; }
    void PlayMusic(const char*, bool) override {}
    void StopMusic() override {}
    void LoadLevel(const char* map) override {
        FuzzCheck(map != nullptr);
        ++ends;
    }
    void OpenMainMenu() override { ++ends; }
    TFont* GetFont() override { return nullptr; }

    TControls controls;
    int32_t ends = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 64 KiB are skipped.
    if (size > 1 << 16) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    TFileSystem files;
    TFuzzDisplay display(files);
    TFuzzSoundSystem sound;
    TFuzzHost host;
    {
        TPresentation show(display, sound, host);
        TMemoryStream stream("Prueba.pre", bytes.data(), static_cast<int32_t>(size), false);
        try {
            // A file the reader refuses ends the input, with no further checks.
            show.Read("Prueba.pre", stream);
        } catch (const TError&) {
            return 0;
        }
        // A few plain steps, then fast forward, then skipping: every show ends.
        for (int32_t i = 0; i < 300 && host.ends == 0; ++i) {
            // Steps 0 to 99 press nothing, 100 to 199 hold any key, 200 to 299 also hold escape;
            // the loop stops as soon as the show ends.
            host.controls.any = i >= 100;
            host.controls.escape = i >= 200;
            show.Draw();
            show.Update(0.01f);
        }
        // A final escape press ends a show still running, and must not end one that already ended
        // a second time.
        host.controls.escapePressed = true;
        show.Update(0.01f);
        FuzzCheck(host.ends == 1);
        show.Draw();
    }
    // Once the show is destroyed, everything it took from the display has been given back.
    FuzzCheck(display.live == 0);
    return 0;
}

// Fuzzing the game's own settings file (vorn.cfg: keys, pad buttons, scaling, window size):
// arbitrary text read over the defaults never leaves an action without a key or a pad button
// outside 1 to 4, and what is written reads back the same, without a problem.
#include "engine/platform/game_settings.h"

#include "fuzz_scratch.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const TGameSettings settings = TGameSettings::Read(text, problems);
    for (int32_t action = 0; action < ACTION_COUNT; ++action) {
        const std::vector<int32_t>& keys = settings.keys.Keys(static_cast<TAction>(action));
        Check(!keys.empty() && keys.size() <= TKeyBindings::KEYS_PER_ACTION);
        for (int32_t key : keys) {
            Check(key > KEY_NONE && key < KEY_COUNT);
        }
    }
    const int32_t jump = settings.keys.GetJumpButton();
    const int32_t fire = settings.keys.GetFireButton();
    Check(jump >= 1 && jump <= TKeyBindings::PAD_BUTTON_COUNT);
    Check(fire >= 1 && fire <= TKeyBindings::PAD_BUTTON_COUNT);

    std::vector<std::string> again;
    const TGameSettings reread = TGameSettings::Read(settings.Write(), again);
    Check(again.empty());
    Check(reread == settings);
    return 0;
}

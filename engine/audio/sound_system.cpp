// The one place that chooses between the working audio system and the silent one.
#include "engine/audio/sound_system.h"

#include "engine/audio/openal_sound_system.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/core/error.h"

#include <cstdio>

namespace {

// Said once on standard error, so that a player who hears nothing knows why.
void ReportSilence(const char* why) {
    std::fprintf(stderr, "vorn: no sound (%s); the game runs on silently\n", why);
}

} // namespace

std::unique_ptr<TSoundSystem> CreateSoundSystem(TFileSystem& files) {
    try {
        return std::make_unique<TOpenALSoundSystem>(files);
    } catch (const TError& error) {
        // No device, no context, no synthesizer: the game runs on without sound.
        const char* why = error.GetCode() == ERR_SOUND_DEVICE ? "no sound device could be opened"
                          : error.GetCode() == ERR_SOUND_CONTEXT
                              ? "the sound device refused a context"
                              : "the music synthesizer could not start";
        ReportSilence(why);
    } catch (const std::exception& error) {
        ReportSilence(error.what());
    } catch (...) {
        ReportSilence("the sound system could not start");
    }
    return std::make_unique<TSilentSoundSystem>();
}

// The one place that chooses between the working audio system and the silent one.
#include "engine/audio/sound_system.h"

#include "engine/audio/openal_sound_system.h"
#include "engine/audio/silent_sound_system.h"

std::unique_ptr<TSoundSystem> CreateSoundSystem(TFileSystem& files) {
    try {
        return std::make_unique<TOpenALSoundSystem>(files);
    } catch (...) {
        // No device, no context, no synthesizer: the game runs on without sound.
        return std::make_unique<TSilentSoundSystem>();
    }
}

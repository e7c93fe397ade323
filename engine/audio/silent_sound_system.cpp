// The silent audio system: names and volumes are kept, nothing is played.
#include "engine/audio/silent_sound_system.h"

void TSilentMusic::SetVolume(float volume) {
    system.SetMusicVolume(volume);
}

// A null name gives null; otherwise the cached sound whose name matches without regard to case is
// returned, so "Shot.wav" and "shot.wav" share one object, and the voice count is ignored.
TSound* TSilentSoundSystem::GetSound(const char* name, int32_t) {
    if (name == nullptr)
        return nullptr;
    for (auto& sound : sounds)
        if (EqualsIgnoringCase(sound->GetName(), name))
            return sound.get();
    sounds.push_back(std::make_unique<TSilentSound>(name));
    return sounds.back().get();
}

// The same lookup for music; each new music holds this system so that its SetVolume reaches the
// shared music volume.
TMusic* TSilentSoundSystem::GetMusic(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (auto& music : musics)
        if (EqualsIgnoringCase(music->GetName(), name))
            return music.get();
    musics.push_back(std::make_unique<TSilentMusic>(*this, name));
    return musics.back().get();
}

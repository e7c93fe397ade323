// The shared pictures, animation sets and sounds of the world's objects, by name.
#include "game/world/asset_cache.h"

#include "engine/audio/sound_system.h"
#include "engine/display/animation.h"
#include "engine/display/display.h"

#include <cctype>

// The animation manager is made at once; GetAnimations builds a new one only after Release has
// dropped it.
TAssetCache::TAssetCache(TDisplay& gameDisplay, TFileSystem& fileSystem, TSoundSystem* soundSystem)
    : display(&gameDisplay), files(&fileSystem), sound(soundSystem),
      animations(
          std::make_unique<TAnimationManager>(gameDisplay.getResourceManager(), fileSystem)) {}

TAssetCache::~TAssetCache() {
    Release();
}

// Names that differ only in letter case share one entry; the cast to unsigned char keeps tolower
// defined for bytes above 127.
std::string TAssetCache::Key(const char* name) {
    std::string key = name;
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

TSurface* TAssetCache::GetImage(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::string key = Key(name);
    auto found = images.find(key);
    if (found != images.end()) {
        return found->second;
    }
    // The display is asked with the name as given; its result is stored whatever it is, so later
    // requests in any case skip the display.
    TSurface* image = display->GetImage(name);
    images.emplace(std::move(key), image);
    return image;
}

TAnimationManager& TAssetCache::GetAnimations() {
    if (animations == nullptr) {
        animations = std::make_unique<TAnimationManager>(display->getResourceManager(), *files);
    }
    return *animations;
}

TAnimation& TAssetCache::GetAnimation(const char* name) {
    return *GetAnimations().Get(name);
}

TSound* TAssetCache::GetSound(const char* name, int32_t channels) {
    if (name == nullptr || sound == nullptr) {
        return nullptr;
    }
    std::string key = Key(name);
    auto found = sounds.find(key);
    if (found != sounds.end()) {
        return found->second;
    }
    // A null result is stored as well, so a sound that failed to load is not tried again until
    // Release.
    TSound* loaded = sound->GetSound(name, channels);
    sounds.emplace(std::move(key), loaded);
    return loaded;
}

// Fonts are not kept in the cache; each call goes to the display.
TFont* TAssetCache::GetFont(const char* name) {
    return display->LoadFont(name);
}

// Pictures go back to the display one by one; sounds stay with the sound system and are only
// forgotten here.
void TAssetCache::Release() {
    for (auto& entry : images) {
        display->Release(entry.second);
    }
    images.clear();
    sounds.clear();
    animations.reset();
}

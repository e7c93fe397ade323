// TAssetCache: the one owner of the pictures, animation sets and sounds that the world's
// objects share. Every class takes its shared resources from here by name; the game releases
// them all in one place, before the sound system and the display go.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TAnimation;
class TAnimationManager;
class TDisplay;
class TFileSystem;
class TFont;
class TSound;
class TSoundSystem;
class TSurface;

class TAssetCache {
public:
    // Pictures and fonts come from the display's resource manager, animation sets are read
    // through files, sounds from sound (null: every sound is missing).
    TAssetCache(TDisplay& display, TFileSystem& files, TSoundSystem* sound);
    ~TAssetCache();
    TAssetCache(const TAssetCache&) = delete;
    TAssetCache& operator=(const TAssetCache&) = delete;

    // Borrowed: the cache holds one reference per name until Release. Null for a null name;
    // TError 8 with the name when the picture is found nowhere.
    TSurface* GetImage(const char* name);
    // TError 8 with the name when the file cannot be opened.
    TAnimation& GetAnimation(const char* name);
    TAnimationManager& GetAnimations();
    // The sound with that many channels; the first request of a name decides its channels.
    // Null when it cannot be loaded (objects then play nothing).
    TSound* GetSound(const char* name, int32_t channels);
    // The resource manager's font; null when the file cannot be opened.
    TFont* GetFont(const char* name);
    TDisplay& GetDisplay() const { return *display; }

    // Gives back every picture and animation set and forgets the sounds. The cache can be used
    // again afterwards (it loads anew).
    void Release();
    int32_t GetImageCount() const { return static_cast<int32_t>(images.size()); }
    int32_t GetSoundCount() const { return static_cast<int32_t>(sounds.size()); }

private:
    static std::string Key(const char* name);

    TDisplay* display;
    TFileSystem* files;
    TSoundSystem* sound;
    std::unique_ptr<TAnimationManager> animations;
    std::map<std::string, TSurface*> images; // by lower-case name, one reference each
    std::map<std::string, TSound*> sounds;   // by lower-case name; the sound system's
};

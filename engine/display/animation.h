// Sprite animations: TAnimation (one .ani file, a set of named animations of timed frames),
// TAnimationManager (the game's store of loaded sets) and TAnimationPlayer (one sprite's place
// in a set).
#pragma once

#include "engine/core/text_string.h"

#include <cstdint>
#include <vector>

class TFileSystem;
class TResourceManager;
class TStream;
class TSurface;

class TAnimation {
public:
    struct TFrame {
        TSurface* image = nullptr; // one reference held; null for a frame without a name
        float duration = 0.0f;     // seconds
    };
    struct TEntry {
        TString name;
        uint8_t loop = 0;
        uint8_t flip = 0; // its frame images have their mirrored form prepared
        std::vector<TFrame> frames;
        double totalDuration = 0.0; // of one pass over the frames
    };

    // Frame images come from resourceManager and are given back to it.
    TAnimation(const char* fileName, TResourceManager& resourceManager);
    ~TAnimation();
    TAnimation(const TAnimation&) = delete;
    TAnimation& operator=(const TAnimation&) = delete;

    // Reads the .ani notation. The input ending inside the list, or a flag other than "Loop"
    // and "Flip", is TError 9 with the file name; missing punctuation is the reader's error.
    void Read(TStream& stream);

    // The index of the first animation of that name (without regard to letter case), or -1.
    int32_t Find(const char* name) const;
    int32_t GetCount() const { return static_cast<int32_t>(animations.size()); }
    const TEntry& GetEntry(int32_t index) const { return animations[static_cast<size_t>(index)]; }
    const char* GetFileName() const { return fileName.Get(); }

    TAnimation* next = nullptr; // in the manager's list

private:
    std::vector<TEntry> animations; // numbered from 0 in file order
    TString fileName;
    TResourceManager* resourceManager;
};

// Loads each set once and keeps it until the manager goes.
class TAnimationManager {
public:
    TAnimationManager(TResourceManager& resourceManager, TFileSystem& fileSystem);
    ~TAnimationManager();
    TAnimationManager(const TAnimationManager&) = delete;
    TAnimationManager& operator=(const TAnimationManager&) = delete;

    // The loaded set of that file (names compared without regard to letter case), else the
    // file loaded now (text mode); TError 8 with the name when it cannot be opened.
    TAnimation* Get(const char* fileName);

private:
    TAnimation* sets = nullptr; // newest first, owned
    TResourceManager* resourceManager;
    TFileSystem* fileSystem;
};

class TAnimationPlayer {
public:
    // Plays animation 0 from time 0 at speed 1.
    explicit TAnimationPlayer(TAnimation& set);

    // Chooses an animation (TError 9 "Animation out of range" for a bad index), then runs
    // Update(0), so a start time longer than the first frames skips them; its result.
    bool Play(int32_t index, float startTime = 0.0f, float speed = 1.0f);
    // Moves time on by seconds x speed. True while the current frame runs (a frame whose
    // time equals its duration still runs); false when a non-looping animation has run out,
    // which keeps its last frame and the excess time.
    bool Update(float seconds);
    // The current frame's image, or null when there is none.
    TSurface* GetImage() const;

    TAnimation& getSet() const { return *set; }
    int32_t getAnimation() const { return animation; }
    // -1 for an animation without frames.
    int32_t getFrame() const { return frame; }
    float getTime() const { return time; }
    float getSpeed() const { return speed; }
    float getStartTime() const { return startTime; }
    const TAnimation::TEntry& getEntry() const { return set->GetEntry(animation); }

private:
    TAnimation* set;
    int32_t animation = 0;
    int32_t frame = -1;
    float time = 0.0f;
    float speed = 1.0f;
    float startTime = 0.0f;
};

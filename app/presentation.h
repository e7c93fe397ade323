// TPresentation and TSlide: the slide shows told between maps (".pre" files), their timing,
// sounds and drawing; TPresentationHost, what a show needs of the game.
#pragma once

#include "engine/core/text_string.h"
#include "engine/display/color.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDisplay;
class TFont;
class TScriptReader;
class TSound;
class TSoundSystem;
class TStream;
class TSurface;
struct TControls;

// The game as a slide show sees it; the game object implements it.
class TPresentationHost {
public:
    virtual ~TPresentationHost() = default;
    // The controls of the current step.
    virtual const TControls& GetControls() const = 0;
    virtual void PlayMusic(const char* name, bool loop) = 0;
    virtual void StopMusic() = 0;
    // The show's end: one of these is called once, as the last thing the show does, so the
    // host may destroy the show inside it.
    virtual void LoadLevel(const char* map) = 0;
    virtual void OpenMainMenu() = 0;
    // The game font for captions; null draws no caption text.
    virtual TFont* GetFont() = 0;

    TPresentationHost() = default;
    TPresentationHost(const TPresentationHost&) = delete;
    TPresentationHost& operator=(const TPresentationHost&) = delete;
};

struct TCaption {
    TString text;
    float start = 0.0f;
    float end = 0.0f;
};

struct TSlideSound {
    TSound* sound = nullptr; // the sound system's; null when the file could not be opened
    float time = 0.0f;
    bool played = false;
};

struct TSlide {
    TSlide* next = nullptr;
    TSurface* image = nullptr; // one reference held, given back by the presentation
    float duration = 0.0f;
    TColor colorStart{1.0f, 1.0f, 1.0f, 1.0f};
    TColor colorEnd{1.0f, 1.0f, 1.0f, 1.0f};
    float posStart[2] = {0.0f, 0.0f};
    float posEnd[2] = {0.0f, 0.0f};
    std::vector<TCaption> captions;
    bool transparent = false;
    std::vector<TSlideSound> sounds;
};

class TPresentation {
public:
    static constexpr float FAST_FORWARD = 8.0f;
    static constexpr float SKIP_STEP = 1000.0f;

    // Pictures come from the display's resource manager, files through its file system.
    TPresentation(TDisplay& display, TSoundSystem& sound, TPresentationHost& host);
    ~TPresentation();
    TPresentation(const TPresentation&) = delete;
    TPresentation& operator=(const TPresentation&) = delete;

    // Reads the show from the file. A file found nowhere and an unknown keyword are TError 9
    // with the file name; a picture found nowhere is TError 8 with its name; broken grammar
    // raises the script reader's errors. What was read before a failure is still owned here.
    void Load(const char* file);
    // The same from a stream already open; name is the file name the errors carry.
    void Read(const char* name, TStream& stream);

    void Update(float dt);
    void Draw();

    const std::vector<std::unique_ptr<TSlide>>& getSlides() const { return slides; }
    const TSlide* getCurrent() const { return current; }
    float getElapsed() const { return elapsed; }
    // Null when the show names no map.
    const char* getMap() const { return map.Get(); }
    bool isFinished() const { return finished; }

private:
    TSlide& AppendSlide();
    void ReadSlide(TScriptReader& reader, const char* name);
    void DrawSlide(const TSlide& slide);
    void DrawCaptions(const TSlide& slide);

    TDisplay* display;
    TSoundSystem* sound;
    TPresentationHost* host;

    std::vector<std::unique_ptr<TSlide>> slides; // file order; each links to the next
    TSlide* current = nullptr;
    float elapsed = 0.0f;
    TString map;
    bool finished = false; // the end was handed to the host
};

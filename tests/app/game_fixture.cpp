// The game fixture: the built pack in a scratch folder, a recording display and a logging
// sound system.
#include "game_fixture.h"

#include "app/globals.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

class TLoggedSound : public TSound {
public:
    TLoggedSound(std::string soundName, std::vector<std::string>& soundLog)
        : name(std::move(soundName)), log(&soundLog) {}
    void Play(float volume, float /*pan*/, float /*frequency*/) override {
        char text[32];
        std::snprintf(text, sizeof text, "@%g", static_cast<double>(volume));
        log->push_back(name + text);
    }
    std::unique_ptr<TVoice> CreateVoice() override { return nullptr; }
    const char* GetName() const override { return name.c_str(); }

private:
    std::string name;
    std::vector<std::string>* log;
};

class TLoggedMusic : public TMusic {
public:
    TLoggedMusic(std::string musicName, TGameSound& owner)
        : name(std::move(musicName)), sound(&owner) {}
    void Play(bool loop) override {
        playing = true;
        sound->musicStarted.push_back(name + (loop ? " loop" : ""));
    }
    void Stop() override { playing = false; }
    void SetVolume(float volume) override { sound->musicVolume = volume; }
    float GetVolume() override { return sound->musicVolume; }
    const char* GetName() const override { return name.c_str(); }
    bool IsPlaying() override { return playing; }

private:
    std::string name;
    TGameSound* sound;
    bool playing = false;
};

} // namespace

TSound* TGameSound::GetSound(const char* name, int32_t /*voices*/) {
    auto& slot = sounds[name];
    if (slot == nullptr) {
        slot = std::make_unique<TLoggedSound>(name, played);
    }
    return slot.get();
}

TMusic* TGameSound::GetMusic(const char* name) {
    auto& slot = tunes[name];
    if (slot == nullptr) {
        slot = std::make_unique<TLoggedMusic>(name, *this);
    }
    return slot.get();
}

int32_t TGameSound::Count(const std::string& name) const {
    return static_cast<int32_t>(std::count_if(played.begin(), played.end(), [&](const auto& s) {
        return s.compare(0, name.size() + 1, name + "@") == 0;
    }));
}

std::string TGameSound::Playing() const {
    for (const auto& [name, music] : tunes) {
        if (music->IsPlaying()) {
            return name;
        }
    }
    return "";
}

std::string FlatMap(const std::string& extra, float timeLimit) {
    char header[160];
    std::snprintf(header, sizeof header,
                  "Musica \"Musica\\Valle.mid\"\nTiempo %g\nColor 0.3 0.6 0.9\n",
                  static_cast<double>(timeLimit));
    return std::string(header) +
           "Capa 10 Velocidad 1 {\n"
           "  Entidad 200, 340, 0, \"Graficos\\Guis\\Vida.png\" \"Dino\" \"\"\n" +
           extra +
           "}\n"
           "Piso Lineamiento : 2 { (0, 400) (8000, 400) }\n"
           "Camara_Min Lineamiento : 2 { (0, 0) (8000, 0) }\n"
           "Camara_Max Lineamiento : 2 { (0, 480) (8000, 480) }\n";
}

GameTest::GameTest() : cwd(dir.Path()) {
    gDebugMode = false;
    gControls = TControls{};
    std::error_code error;
    std::filesystem::create_symlink(PACK_PATH, dir.Path() + "/Datos.ppk", error);
    packFound = !error && std::filesystem::exists(PACK_PATH);
    files.AddSearchPath("");
    display = std::make_unique<TRecordingDisplay>(files);
}

GameTest::~GameTest() {
    game.reset();
    display.reset();
    gDebugMode = false;
    gControls = TControls{};
}

void GameTest::MakeGame() {
    game = std::make_unique<TGame>(files, *display, sound);
}

void GameTest::Step(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        display->update();
        game->Update(0.01f);
    }
}

int32_t GameTest::StepUntil(const std::function<bool()>& done, int32_t limit) {
    int32_t steps = 0;
    while (steps < limit && !done()) {
        Step();
        ++steps;
    }
    return steps;
}

void GameTest::Tap(int32_t key) {
    Hold(key, true);
    Step();
    Hold(key, false);
}

void GameTest::StartMap(const std::string& name, const std::string& text) {
    Write("Mapas/" + name + ".txt", text);
    game->StartAtMap(("Mapas\\" + name + ".txt").c_str());
}

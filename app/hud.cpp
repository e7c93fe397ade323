// The in-game HUD: its pictures, the clock that runs down with the level time, and the
// drawing of the indicators at their fixed places on the 640 x 480 screen.
#include "app/hud.h"

#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/float_to_int.h"
#include "engine/core/text_string.h"
#include "engine/display/animation.h"
#include "engine/display/display.h"
#include "engine/display/font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace {

const char* const FONT_NAME = "Fuentes\\Tarvo.txt";
const char* const CLOCK_NAME = "Graficos\\Reloj.ani";
const char* const TICK_NAME = "Sonidos\\Reloj.wav";
// A user of this name plays in debug mode; the HUD shows the hero's name for it.
const char* const DEBUG_USER_NAME = "Gremlin!";
const char* const HERO_NAME = "Vorn";

constexpr int32_t ENERGY_PIXELS = 9; // of bar per energy point
constexpr int32_t ENERGY_HEIGHT = 20;
constexpr int32_t WEAPON_STONES = 1;
constexpr int32_t WEAPON_BOOMERANGS = 2;
constexpr int32_t MAX_LIVES_SHOWN = 9;
constexpr float WARNING_SECONDS = 10.0f;

const char* const PLACES[] = {"1st", "2nd", "3rd", "4th", "5th"};

} // namespace

THud::THud(TDisplay& display, TSoundSystem& sound, TAnimationManager& spriteStore,
           const THudSource& source)
    : display(&display), source(&source) {
    TSurface** const images[] = {&imgFrame, &imgFrameGod, &imgScoreFrame, &imgEnergy,
                                 &imgLife,  &imgStones,   &imgBoomerangs};
    const char* const names[] = {
        "Graficos\\Guis\\MarcoEnergia.png", "Graficos\\Guis\\MarcoEnergiaDios.png",
        "Graficos\\Guis\\MarcoPuntos.png",  "Graficos\\Guis\\Energia.png",
        "Graficos\\Guis\\Vida.png",         "Graficos\\Items\\Piedras.png",
        "Graficos\\Items\\Boomerangs.png"};
    try {
        font = display.LoadFont(FONT_NAME);
        if (font == nullptr) {
            throw TError(ERR_FILE_NOT_FOUND, FONT_NAME);
        }
        for (size_t i = 0; i < std::size(images); ++i) {
            *images[i] = display.GetImage(names[i]);
        }
        TAnimation* set = spriteStore.Get(CLOCK_NAME);
        if (set->GetCount() < 1) {
            throw TError(ERR_BAD_DATA, CLOCK_NAME);
        }
        clock = new TAnimationPlayer(*set);
        clock->Play(0, 0.0f, 1.0f);
    } catch (...) {
        // The destructor does not run for a half-built object: give back what was taken.
        for (TSurface** image : images) {
            display.Release(*image);
        }
        delete clock;
        throw;
    }
    sndTick = sound.GetSound(TICK_NAME, 1);
}

THud::~THud() {
    display->Release(imgFrame);
    display->Release(imgFrameGod);
    display->Release(imgScoreFrame);
    display->Release(imgEnergy);
    display->Release(imgLife);
    display->Release(imgStones);
    display->Release(imgBoomerangs);
    delete clock;
}

int32_t THud::GetClockFrame() const {
    return clock->getAnimation();
}

// The clock file holds one single-picture animation per frame, Reloj0 to Reloj9, so a frame
// of the clock is an animation of the set; a set with fewer keeps to its last one.
void THud::SetClockFrame(int32_t frame) {
    int32_t last = clock->getSet().GetCount() - 1;
    clock->Play(std::clamp(frame, 0, last), 0.0f, 1.0f);
}

void THud::Update(float dt) {
    if (source->GetLevelState() != LEVEL_PLAY) {
        return;
    }
    float levelTime = source->GetLevelTime();
    float limit = source->GetTimeLimit();
    // A map without a positive limit has no time to run down: the clock stays full until the
    // warning. Times beyond the limit or below zero keep to the first and last frames.
    int32_t frame = 0;
    if (limit > 0.0f) {
        frame = TruncToInt((1.0f - levelTime / limit) * static_cast<float>(CLOCK_FRAMES - 1));
    }
    frame = std::clamp(frame, 0, CLOCK_FRAMES - 1);
    if (levelTime < WARNING_SECONDS) {
        frame = CLOCK_FRAMES - 1;
        int32_t second = TruncToInt(levelTime);
        if (second != lastTickSecond) {
            lastTickSecond = second;
            if (sndTick != nullptr) {
                sndTick->Play(1.0f, 0.0f, 1.0f);
            }
        }
    }
    if (clock->getAnimation() != frame) {
        SetClockFrame(frame);
    }
    clock->Update(dt);
}

void THud::DrawCentred(TSurface* image, int32_t x, int32_t y) {
    if (image != nullptr) {
        image->draw(x - image->getWidth() / 2, y - image->getHeight() / 2, false, false, 1.0f);
    }
}

void THud::DrawCentredText(int32_t x, int32_t y, const char* text) {
    int32_t width = 0;
    font->Measure(&width, nullptr, "%s", text);
    font->DrawText(x - width / 2, y, "%s", text);
}

void THud::Draw() {
    (source->IsGodMode() ? imgFrameGod : imgFrame)->draw(10, 8, false, false, 1.0f);

    if (source->HasHero()) {
        int32_t energy = source->GetHeroEnergy();
        if (energy > 0) {
            // More energy than the bar holds shows the whole bar, never pixels beside it.
            int32_t width = energy > imgEnergy->getWidth() / ENERGY_PIXELS ? imgEnergy->getWidth()
                                                                           : energy * ENERGY_PIXELS;
            TRect part{0, 0, width, std::min(ENERGY_HEIGHT, imgEnergy->getHeight())};
            imgEnergy->drawRegion(67, 28, part, part, false, false, 1.0f);
        }
        int32_t weapon = source->GetHeroWeapon();
        if (weapon == WEAPON_STONES) {
            DrawCentred(imgStones, 364, 32);
        } else if (weapon == WEAPON_BOOMERANGS) {
            DrawCentred(imgBoomerangs, 364, 32);
        }
    }

    DrawCentred(imgLife, 305, 32);
    imgScoreFrame->draw(489, 12, false, false, 1.0f);

    int32_t lives = source->GetLives();
    if (lives <= MAX_LIVES_SHOWN) {
        int32_t width = 0;
        font->Measure(&width, nullptr, "%d", lives);
        font->DrawText(305 - width / 2, 18, "%d", lives);
    }

    int32_t score = source->GetScore();
    int32_t scoreWidth = 0;
    font->Measure(&scoreWidth, nullptr, "%d", score);
    font->DrawText(630 - scoreWidth, 16, "%d", score);

    int32_t rank = source->GetHiScoreRank();
    if (rank >= 0 && rank < static_cast<int32_t>(std::size(PLACES))) {
        font->DrawText(500, 0, "%s", PLACES[rank]);
    }

    float flash = source->GetHiScoreFlash();
    if (flash > 0.0f) {
        // A flash longer than one second starts as the full block, not beyond it.
        float left = 1.0f - std::min(flash, 1.0f);
        float q = left * left;
        display->fillRect(TruncToInt(497.0f - 100.0f * q), TruncToInt(15.0f * q),
                          TruncToInt(540.0f + 100.0f * q), TruncToInt(30.0f - 15.0f * q),
                          TColor{1.0f, 1.0f, 1.0f, 1.0f - q});
    }

    // The clock never shows less than 0:00, even for a reading below zero.
    int32_t seconds = std::max(TruncToInt(source->GetLevelTime()), 0);
    DrawCentred(clock->GetImage(), 430, 32);
    font->DrawText(410, 18, "%d:%02d", seconds / 60, seconds % 60);

    const char* user = source->GetUserName();
    if (user != nullptr && EqualsIgnoringCase(user, DEBUG_USER_NAME)) {
        user = HERO_NAME;
    }
    DrawCentredText(156, 0, user != nullptr ? user : "");
}

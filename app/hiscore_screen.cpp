// The hi-score screen: one second to appear, shown until a control is held, one second to
// leave; and the mode that owns it for the game.
#include "app/hiscore_screen.h"

#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/float_to_int.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

const char* const FONT_NAME = "Fuentes\\KnobbyPine.txt";
const char* const LEAVE_SOUND_NAME = "Sonidos\\Elegir.wav";

} // namespace

THiScoreScreen::THiScoreScreen(TDisplay& display, TSoundSystem& sound, const THiScoreGame& game)
    : display(&display), game(&game) {
    TSurface** const images[] = {&imgTitle, &imgStar1, &imgStar2};
    const char* const names[] = {"Graficos\\Guis\\HiScores.png", "Graficos\\Guis\\Estrella1.png",
                                 "Graficos\\Guis\\Estrella2.png"};
    try {
        for (size_t i = 0; i < std::size(images); ++i) {
            *images[i] = display.GetImage(names[i]);
        }
        font = display.LoadFont(FONT_NAME);
        if (font == nullptr) {
            throw TError(ERR_FILE_NOT_FOUND, FONT_NAME);
        }
    } catch (...) {
        // The destructor does not run for a half-built object: give back what was taken.
        for (TSurface** image : images) {
            display.Release(*image);
        }
        throw;
    }
    sndLeave = sound.GetSound(LEAVE_SOUND_NAME, 1);
}

THiScoreScreen::~THiScoreScreen() {
    display->Release(imgTitle);
    display->Release(imgStar1);
    display->Release(imgStar2);
}

bool THiScoreScreen::Update(float dt) {
    // A step of no finite length would leave the fade undefined for good: it is not taken.
    if (!std::isfinite(dt)) {
        dt = 0.0f;
    }
    time += dt;
    switch (state) {
    case APPEARING:
        fade += dt;
        if (fade >= 1.0f) {
            fade = 1.0f;
            state = SHOWN;
        }
        break;
    case SHOWN:
        if (game->GetControls().any) {
            if (sndLeave != nullptr) {
                sndLeave->Play(1.0f, 0.0f, 1.0f);
            }
            state = LEAVING;
        }
        break;
    default:
        fade -= dt;
        if (fade <= 0.0f) {
            fade = 0.0f;
            return false;
        }
        break;
    }
    return true;
}

float THiScoreScreen::RowShift(int32_t row) const {
    float shift = 600.0f * (1.0f - fade);
    bool firstNegative = state != LEAVING;
    bool negative = (row % 2 == 0) == firstNegative;
    return negative ? -shift : shift;
}

void THiScoreScreen::Draw() {
    const float f = fade;
    const float t = time;

    display->fillRect(TruncToInt(320.0f - 200.0f * f), TruncToInt(235.0f - 160.0f * f),
                      TruncToInt(320.0f + 200.0f * f), TruncToInt(235.0f + 160.0f * f),
                      TColor{0.0f, 0.0f, 0.0f, 0.3f * f});

    imgTitle->draw(
        TruncToInt(static_cast<float>(320 - imgTitle->getWidth() / 2) - 500.0f * (1.0f - f)),
        130 - imgTitle->getHeight() / 2, false, false, 1.0f);

    const auto& scores = game->GetHiScores();
    for (int32_t i = 0; i < TUsers::HI_SCORE_COUNT; ++i) {
        const float y = static_cast<float>(180 + 40 * i);
        const int32_t k = 7 - i;
        // Upper rows are brighter; the bands only show in the second half of the fade.
        float alpha = std::max(0.0f, (f - 0.5f) * static_cast<float>(k) * 0.1f);
        display->fillRect(TruncToInt(320.0f - 180.0f * f), TruncToInt(y + 17.0f - 13.0f * f),
                          TruncToInt(320.0f + 180.0f * f), TruncToInt(y + 17.0f + 13.0f * f),
                          TColor{1.0f, 1.0f, 1.0f, alpha});

        const float s = RowShift(i);
        const THiScore& entry = scores[static_cast<size_t>(i)];
        const char* name = entry.name.Get();
        font->DrawText(TruncToInt(s + 160.0f), TruncToInt(y), "%s", name != nullptr ? name : "");
        int32_t width = 0;
        font->Measure(&width, nullptr, "%d", entry.score);
        font->DrawText(TruncToInt(s + 480.0f) - width, TruncToInt(y), "%d", entry.score);
    }

    const float r = 20.0f * std::sin(t) + 600.0f * (1.0f - f) + 200.0f;
    for (int32_t j = 0; j < STAR_COUNT; ++j) {
        const float a = 0.4f * t + static_cast<float>(j) * std::numbers::pi_v<float> * 0.0625f;
        TSurface* star = (j % 2 == 1) ? imgStar1 : imgStar2;
        const int32_t x = TruncToInt(320.0f + r * std::sin(a));
        const int32_t y = TruncToInt(240.0f + r * std::cos(a));
        star->draw(x - star->getWidth() / 2, y - star->getHeight() / 2, false, false, 1.0f);
    }
}

THiScoreMode::THiScoreMode(TDisplay& display, TSoundSystem& sound, THiScoreGame& game)
    : display(&display), sound(&sound), game(&game) {}

void THiScoreMode::ShowHiScores() {
    // The new screen is built before the game changes mode, so a screen that cannot load
    // leaves the game as it was.
    auto fresh = std::make_unique<THiScoreScreen>(*display, *sound, *game);
    game->EnterHiScoreMode();
    screen = std::move(fresh);
}

void THiScoreMode::Update(float dt) {
    if (screen != nullptr && !screen->Update(dt)) {
        screen.reset();
        game->OpenMainMenu();
    }
}

void THiScoreMode::Draw() {
    if (screen != nullptr) {
        screen->Draw();
    }
}

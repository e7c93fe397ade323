// TGame's pictures of the logo splash and of a running level: the level, the HUD, the sliding
// banners, "Out of time!" and the tally.
#include "app/game.h"

#include "engine/display/display.h"
#include "engine/display/font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The splash and the banners are laid out on the game's own 640 x 480 screen.
constexpr int32_t SCREEN_W = 640;
constexpr int32_t SCREEN_H = 480;

float Fourth(float x) {
    return x * x * x * x;
}

} // namespace

void TGame::DrawLogo() {
    const float t = stateTimer;
    if (imgLogo == nullptr || t >= LOGO_TIME) {
        return;
    }
    const float pi = std::numbers::pi_v<float>;
    const auto W = static_cast<float>(display->getWidth());
    const auto H = static_cast<float>(display->getHeight());
    const auto w = static_cast<float>(imgLogo->getWidth());
    const auto h = static_cast<float>(imgLogo->getHeight());

    float k = 0.0f;
    float offset = 0.0f;
    if (t < 0.5f) {
        k = 2.0f * t;
        offset = Fourth(1.0f - 2.0f * t) * (w + W) * 0.5f + 50.0f;
    } else if (t <= 4.5f) {
        k = 1.0f + 0.3f * std::sin(1.25f * pi * (t - 0.5f));
        offset = 50.0f - 25.0f * (t - 0.5f);
    } else {
        k = 2.0f * (5.0f - t);
        offset = -50.0f - Fourth(1.0f - 2.0f * (5.0f - t)) * (w + W) * 0.5f;
    }
    // A band behind the logo that opens and closes with it.
    display->fillRect(0, static_cast<int32_t>((H - h) / 2.0f - 30.0f * k), static_cast<int32_t>(W),
                      static_cast<int32_t>((H + h) / 2.0f - 55.0f + 30.0f * k),
                      TColor{1.0f, 1.0f, 1.0f, 0.7f * k});
    imgLogo->draw(static_cast<int32_t>((W - w) / 2.0f) + static_cast<int32_t>(offset),
                  static_cast<int32_t>((H - h) / 2.0f - 30.0f), false, false, 1.0f);

    if (t > 0.5f && t < 4.5f) {
        int32_t width = 0;
        int32_t height = 0;
        font->Measure(&width, &height, "Presents");
        const float alpha = std::min(2.0f * t - 1.0f, 1.0f) * std::min(9.0f - 2.0f * t, 1.0f);
        font->DrawTextAlpha((SCREEN_W - width) / 2, (SCREEN_H - height) / 2 + 50, alpha,
                            "Presents");
    }
}

void TGame::DrawLevelMode() {
    session.level->Draw();
    hud->Draw();
    switch (session.state) {
    case LEVEL_READY:
        DrawBanner(imgReady);
        break;
    case LEVEL_LIFE_LOST:
        DrawBanner(imgAgain);
        break;
    case LEVEL_GAME_OVER:
        DrawBanner(imgOhNo);
        break;
    case LEVEL_DYING:
    case LEVEL_TIMED_EXIT:
        DrawCentredText("Out of time!");
        break;
    case LEVEL_TALLY:
        if (session.tally != nullptr) {
            session.tally->Draw();
        }
        break;
    default:
        break;
    }
}

void TGame::DrawBanner(TSurface* image) {
    if (image == nullptr) {
        return;
    }
    // In from the left in the first half second of the five, out to the right in the last.
    const float t = session.stateTimer;
    float shift = 0.0f;
    if (t < 0.5f) {
        shift = -2000.0f * (0.5f - t) * (0.5f - t);
    } else if (t > 4.5f) {
        shift = 2000.0f * (t - 4.5f) * (t - 4.5f);
    }
    image->draw((SCREEN_W - image->getWidth()) / 2 - static_cast<int32_t>(shift),
                (SCREEN_H - image->getHeight()) / 2, false, false, 1.0f);
}

void TGame::DrawCentredText(const char* text) {
    int32_t width = 0;
    int32_t height = 0;
    font->Measure(&width, &height, "%s", text);
    font->DrawText((SCREEN_W - width) / 2, (SCREEN_H - height) / 2, "%s", text);
}

// The end-of-level tally: the banner, the panel whose rows count the bonuses at their fixed
// paces, the map's best mark and its announcement.
#include "app/tally.h"

#include "engine/audio/sound_system.h"
#include "engine/core/float_to_int.h"
#include "engine/core/text_string.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

const char* const BANNER_NAME = "Graficos\\Guis\\WellDone.png";
const char* const MUSIC_NAME = "Musica\\Gana.mid";

constexpr int32_t BANNER_Y = 85;
constexpr float BANNER_SECONDS = 4.0f;
// A counting row that finishes waits this long before the next row starts.
constexpr float ROW_HOLD = 2.5f;
// Holding accept makes the counting rows run four times as fast, and a fresh press adds a whole
// second. For example, a 0.016 s frame with both becomes 1.064 s.
constexpr float ACCEPT_SPEED = 4.0f;
constexpr float ACCEPT_SKIP = 1.0f;
// Each unit of hero energy drained earns 100 points. An energy bonus of exactly 2100 (21 units) is
// raised to 3000 and shown as PERFECT.
constexpr int32_t ENERGY_POINTS = 100;
constexpr int32_t FULL_ENERGY_BONUS = 2100;
constexpr int32_t PERFECT_BONUS = 3000;
constexpr float ENERGY_STEP = 0.1f;
// Each second left on the level clock earns 10 points, one second counted every 0.02 s.
constexpr int32_t TIME_POINTS = 10;
constexpr float TIME_STEP = 0.02f;
constexpr float TIME_LEFT_AT_END = 0.1f;
// The accuracy bonus is (2·hits − shots)·50, i.e. (hits − misses)·50. For example, 12 hits of 15
// shots give 450; a negative result gives 0.
constexpr int32_t ACCURACY_POINTS = 50;
constexpr float ACCURACY_STEP = 0.1f;
constexpr float ITEM_STEP = 0.3f;
constexpr float ROW_GLOW = 0.6f;
constexpr float FLASH_GROWTH = 20.0f; // pixels per second of flash left

// Draw's row glow derives its y from the state number instead of these constants, at 30-pixel
// steps.
constexpr int32_t ROW_ENERGY_Y = 150;
constexpr int32_t ROW_TIME_Y = 180;
constexpr int32_t ROW_ACCURACY_Y = 210;
constexpr int32_t ROW_ITEMS_Y = 240;
constexpr int32_t ROW_TOTAL_Y = 300;
constexpr int32_t BEST_FIRST_Y = 350;
constexpr int32_t BEST_SECOND_Y = 380;

// Bonuses never wrap round into negative points, however wild the counts they come from.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // The 64-bit sum cannot overflow, and the clamp keeps it in range: INT32_MAX + 100 stays
    // INT32_MAX.
    int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The banner arrives fast and settles into place.
float EaseIn(float t) {
    // sin(t·π/2) gives 0 at 0, 1 at 1 and about 0.71 at 0.5, so most of the travel happens early.
    // Clamping means the banner stops at 1 s, while the banner state lasts 4 s.
    t = std::clamp(t, 0.0f, 1.0f);
    return std::sin(t * std::numbers::pi_v<float> * 0.5f);
}

} // namespace

TTally::TTally(TDisplay& display, TSoundSystem& sound, TTallyGame& game)
    : display(&display), game(&game) {
    font = game.GetFont();
    imgWellDone = display.GetImage(BANNER_NAME);
    sndTick = sound.GetSound("Sonidos\\Mover.wav", 1);
    sndPoints = sound.GetSound("Sonidos\\Puntos.wav", 1);

    // Computed in 64 bits from the game's shot counts, then clamped to 0..INT32_MAX.
    int64_t accuracy = (2 * int64_t{game.GetShotsHit()} - int64_t{game.GetShotsFired()}) *
                       int64_t{ACCURACY_POINTS};
    accuracyBonus = static_cast<int32_t>(std::clamp<int64_t>(accuracy, 0, INT32_MAX));

    game.PlayMusic(MUSIC_NAME, false);

    TUsers& users = game.GetUsers();
    const char* mapName = game.GetMapName();
    // The stored count is clamped so that a bad bestMarkCount cannot index past the table. Map
    // names match without regard to case.
    int32_t count = std::clamp(users.bestMarkCount, 0, TUsers::MAX_BEST_MARKS);
    for (int32_t i = 0; i < count && mark == nullptr; ++i) {
        if (EqualsIgnoringCase(users.bestMarks[i].mapName.Get(), mapName)) {
            mark = &users.bestMarks[i];
        }
    }
    if (mark == nullptr) {
        // A full table keeps the marks it has; this map's result is then shown but not kept.
        mark = count < TUsers::MAX_BEST_MARKS ? &users.bestMarks[count] : &unstoredMark;
        if (mark != &unstoredMark) {
            users.bestMarkCount = count + 1;
        }
        // A new mark starts at score 0, so Update takes over any positive total, and Draw shows
        // "First goal" while the score is below 1.
        mark->mapName = mapName;
        mark->userName.Clear();
        mark->score = 0;
    }

    // The banner starts just off the left edge of the screen.
    bannerX = -static_cast<float>(imgWellDone->getWidth());

    // Items are counted once here. The row later counts up to this number and shows it against
    // GetItemsTotal.
    int32_t items = game.GetItemsTotal();
    for (int32_t i = 0; i < items; ++i) {
        if (game.IsItemTaken(i)) {
            ++itemsCollected;
        }
    }

    sndYeah = sound.GetSound("Sonidos\\Yeah.wav", 1);
}

// Only the banner image is released here. The sounds and the font are not released by TTally.
TTally::~TTally() {
    display->Release(imgWellDone);
}

void TTally::Play(TSound* sound) {
    if (sound != nullptr) {
        sound->Play(1.0f, 0.0f, 1.0f);
    }
}

float TTally::CentredBannerX() const {
    return static_cast<float>(display->getWidth() - imgWellDone->getWidth()) / 2.0f;
}

// The bonus goes both to the game's score and to the tally's saturating total, so the total row
// and the best mark grow as each row finishes.
void TTally::Finish(int32_t bonus) {
    game->AddScore(bonus);
    total = SaturatingAdd(total, bonus);
    Play(sndPoints);
}

bool TTally::Update(float dt) {
    // The flash fades in every state, at the real frame time before any speed-up.
    flash = std::max(0.0f, flash - dt);

    // The speed-up applies only from STATE_TIME to STATE_ITEMS; the banner, the fade-in and the
    // energy row keep their normal pace.
    if (state >= STATE_TIME && state <= STATE_ITEMS) {
        const TControls& controls = game->GetControls();
        if (controls.accept) {
            dt *= ACCEPT_SPEED;
        }
        if (controls.acceptPressed) {
            dt += ACCEPT_SKIP;
        }
    }

    bool running = true;
    float screenWidth = static_cast<float>(display->getWidth());
    switch (state) {
    case STATE_BANNER:
        timer += dt;
        // The level keeps running behind the banner until the panel fades in.
        game->UpdateLevel(dt);
        bannerX = CentredBannerX() - (1.0f - EaseIn(timer)) * screenWidth;
        if (timer >= BANNER_SECONDS) {
            timer = 0.0f;
            state = STATE_PANEL_IN;
        }
        rowGlow = 0.0f;
        break;
    case STATE_PANEL_IN:
        // Double pace makes the fade take half a second. The timer is left at 1, so the first
        // energy tick comes one second after the panel is in.
        timer += 2.0f * dt;
        alpha = std::min(timer, 1.0f);
        if (timer >= 1.0f) {
            timer = 1.0f;
            alpha = 1.0f;
            state = STATE_ENERGY;
        }
        break;
    case STATE_PANEL_OUT:
        // The items row leaves the timer at about 2.8, so the panel holds for about 0.9 s and then
        // fades in 0.5 s. Meanwhile the banner slides back off to the left as the timer falls
        // below 1.
        timer -= 2.0f * dt;
        if (timer < 1.0f) {
            alpha = std::max(timer, 0.0f);
            bannerX = CentredBannerX() - (1.0f - EaseIn(timer)) * screenWidth;
        }
        if (timer <= 0.0f) {
            running = false;
        }
        break;
    default:
        UpdateCounting(dt);
        break;
    }

    // Checked every frame, so the mark follows the total as it rises. The name, flash and cheer
    // come only the first time the mark is beaten; with no valid current user the name stays
    // empty.
    if (mark->score < total) {
        mark->score = total;
        if (!newBest) {
            mark->userName = "";
            const TUsers& users = game->GetUsers();
            if (users.currentUser >= 0 && users.currentUser < users.userCount) {
                mark->userName = users.users[users.currentUser].name;
            }
            newBest = true;
            flash = 1.0f;
            Play(sndYeah);
        }
    }
    return running;
}

// The counting rows; each loop stops as soon as its row is done, so a long step never counts
// into the next row.
void TTally::UpdateCounting(float dt) {
    rowTime += dt;
    timer -= dt;
    switch (state) {
    case STATE_ENERGY:
        rowGlow = ROW_GLOW;
        // Drains one unit of hero energy every 0.1 s. Starting with 0 energy gives a bonus of 0,
        // and exactly 21 units become PERFECT.
        while (state == STATE_ENERGY && timer <= 0.0f) {
            int32_t energy = game->GetHeroEnergy();
            // Energy below zero counts as none, or the row would never end.
            if (energy <= 0) {
                if (energyBonus == FULL_ENERGY_BONUS) {
                    energyBonus = PERFECT_BONUS;
                }
                Finish(energyBonus);
                state = STATE_TIME;
                rowTime = 0.0f;
                timer += ROW_HOLD;
            } else {
                game->SetHeroEnergy(energy - 1);
                energyBonus = SaturatingAdd(energyBonus, ENERGY_POINTS);
                timer += ENERGY_STEP;
                Play(sndTick);
            }
        }
        break;
    case STATE_TIME:
        while (state == STATE_TIME && timer <= 0.0f) {
            float levelTime = game->GetLevelTime();
            // A clock too large to count down by whole seconds (or not a number) ends at once.
            if (!(levelTime >= 1.0f) || levelTime - 1.0f == levelTime) {
                game->SetLevelTime(TIME_LEFT_AT_END);
                Finish(timeBonus);
                timer = ROW_HOLD;
                state = STATE_ACCURACY;
                rowTime = 0.0f;
            } else {
                // For example, 37.5 s left gives 37 ticks and 370 points; the remaining 0.5 s is
                // then set to 0.1.
                game->SetLevelTime(levelTime - 1.0f);
                Play(sndTick);
                timeBonus = SaturatingAdd(timeBonus, TIME_POINTS);
                timer += TIME_STEP;
            }
        }
        break;
    case STATE_ACCURACY:
        while (state == STATE_ACCURACY && timer <= 0.0f) {
            // Counts up in steps of 50 and snaps to the real bonus on the step that reaches it: a
            // bonus of 120 shows 50, 100, then 120. A bonus of 0 still takes one step. Finish pays
            // the full bonus only once.
            accuracyShown = SaturatingAdd(accuracyShown, ACCURACY_POINTS);
            timer += ACCURACY_STEP;
            if (accuracyShown < accuracyBonus) {
                Play(sndTick);
            } else {
                accuracyShown = accuracyBonus;
                Finish(accuracyBonus);
                state = STATE_ITEMS;
                rowTime = 0.0f;
                timer += ROW_HOLD;
            }
        }
        break;
    case STATE_ITEMS:
        // This row only shows the count and pays no points. It shows one more item every 0.3 s,
        // then holds before the panel goes out.
        while (state == STATE_ITEMS && timer <= 0.0f) {
            timer += ITEM_STEP;
            if (itemsShown < itemsCollected) {
                ++itemsShown;
                Play(sndTick);
            } else {
                state = STATE_PANEL_OUT;
                rowGlow = 0.0f;
                timer += ROW_HOLD;
            }
        }
        break;
    default:
        break;
    }
}

// The label is left-aligned at left, and the number is measured so that it ends at right.
void TTally::DrawRow(int32_t left, int32_t right, int32_t y, const char* label,
                     const char* number) {
    font->DrawText(left, y, "%s", label);
    int32_t width = 0;
    font->Measure(&width, nullptr, "%s", number);
    font->DrawText(right - width, y, "%s", number);
}

void TTally::Draw() {
    float a = std::clamp(alpha, 0.0f, 1.0f);
    // The rows slide in from the left: q = (1−√a)·width, so at a = 0.25 they sit half a screen
    // left. The backing box only grows, from 142..498 × 110..400 at a = 0 to 182..458 × 80..430 at
    // a = 1.
    float q = (1.0f - std::sqrt(a)) * static_cast<float>(display->getWidth());
    int32_t left = TruncToInt(192.0f - q);
    int32_t right = TruncToInt(448.0f - q);

    float a2 = a * a;
    display->fillRect(TruncToInt(142.0f + 40.0f * a2), TruncToInt(110.0f - 30.0f * a2),
                      TruncToInt(498.0f - 40.0f * a2), TruncToInt(400.0f + 30.0f * a2),
                      TColor{0.0f, 0.0f, 0.0f, 0.5f * a});
    // One frame round the counted rows, one round the total and the best mark.
    TColor white{1.0f, 1.0f, 1.0f, 0.7f * a};
    const int32_t frames[][2] = {{ROW_ENERGY_Y - 5, ROW_ITEMS_Y + 35},
                                 {ROW_TOTAL_Y - 5, BEST_SECOND_Y + 35}};
    for (const auto& frame : frames) {
        int32_t x1 = left - 10;
        int32_t x2 = right + 10;
        display->drawLine(x1, frame[0], x2, frame[0], white);
        display->drawLine(x1, frame[1], x2, frame[1], white);
        display->drawLine(x1, frame[0], x1, frame[1], white);
        display->drawLine(x2, frame[0], x2, frame[1], white);
    }

    imgWellDone->draw(TruncToInt(bannerX), BANNER_Y, false, false, 1.0f);

    if (state >= STATE_ENERGY && state <= STATE_ITEMS) {
        // Rows are 30 pixels apart, so each following state moves the glow down one row.
        int32_t y = (3 * state + 6) * 10;
        display->fillRect(left - 5, y + 2, right + 5, y + 27, TColor{1.0f, 0.49f, 0.39f, rowGlow});
    }

    // Numbers are drawn only from the energy row through the panel's exit, and only when a font
    // exists.
    if (state < STATE_ENERGY || state > STATE_PANEL_OUT || font == nullptr) {
        return;
    }
    TString number;
    number.SetInt(energyBonus);
    DrawRow(left, right, ROW_ENERGY_Y,
            energyBonus == PERFECT_BONUS ? "PERFECT!:" : "Energy bonus:", number.CStr());
    if (state >= STATE_TIME) {
        number.SetInt(timeBonus);
        DrawRow(left, right, ROW_TIME_Y, "Time bonus:", number.CStr());
    }
    if (state >= STATE_ACCURACY) {
        number.SetInt(accuracyShown);
        DrawRow(left, right, ROW_ACCURACY_Y, "Accuracy bonus:", number.CStr());
    }
    if (state >= STATE_ITEMS) {
        number.Format("%d/%d", itemsShown, game->GetItemsTotal());
        DrawRow(left, right, ROW_ITEMS_Y, "Items collected:", number.CStr());
    }
    number.SetInt(total);
    DrawRow(left, right, ROW_TOTAL_Y, "Total bonus:", number.CStr());
    // A score below 1 means the map has no mark yet, since a new mark starts at 0.
    if (mark->score < 1) {
        font->DrawText(left, BEST_FIRST_Y, "%s", "First goal on this level!");
    } else {
        font->DrawText(left, BEST_FIRST_Y, "%s", "Best mark performed");
        TString by;
        by.Format("by: %s", mark->userName.CStr());
        number.SetInt(mark->score);
        DrawRow(left, right, BEST_SECOND_Y, by.CStr(), number.CStr());
    }

    // A white box over the best-mark lines starts 20 pixels larger on each side. It shrinks and
    // fades as flash falls to 0 over one second.
    if (flash > 0.0f) {
        float grow = FLASH_GROWTH * flash;
        display->fillRect(TruncToInt(static_cast<float>(left - 5) - grow),
                          TruncToInt(static_cast<float>(BEST_FIRST_Y) - grow),
                          TruncToInt(static_cast<float>(right + 5) + grow),
                          TruncToInt(static_cast<float>(BEST_SECOND_Y + 27) + grow),
                          TColor{1.0f, 1.0f, 1.0f, 0.9f * flash});
    }
}

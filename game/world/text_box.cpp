// The text box: opens while the hero stands in its area, stays open a second after he leaves.
#include "game/world/text_box.h"

#include "engine/display/display.h"
#include "engine/display/font.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <string>

namespace {

constexpr char LINE_BREAK = '@';
constexpr float OPEN_RATE = 4.0f; // a full opening or closing takes a quarter of a second
constexpr float BOX_OPACITY = 0.4f;
constexpr int32_t MARGIN_X = 40;
constexpr int32_t RAISE = 60; // the box sits above the middle of the screen

} // namespace

TCuadroDeTexto::TCuadroDeTexto(TWorld& world, const TVec2& position, const char* boxText)
    : TAreaEntity(position, TVec2(WIDTH, HEIGHT), PHYS_PLAYER), font(world.Assets().GetFont(FONT)),
      world(&world) {
    std::string whole = boxText != nullptr ? boxText : "";
    std::replace(whole.begin(), whole.end(), LINE_BREAK, '\n');
    text = whole.c_str();

    size_t start = 0;
    // Each pass takes the text up to the next break; on the last pass find gives npos and substr
    // takes the rest, so A@B yields two lines, a trailing at sign an empty last line, and empty
    // text one empty line.
    while (true) {
        const size_t end = whole.find('\n', start);
        lineTexts.emplace_back(whole.substr(start, end - start).c_str());
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    lines = static_cast<int32_t>(std::min<size_t>(lineTexts.size(), INT32_MAX));

    int64_t widest = 0;
    for (const TString& line : lineTexts) {
        int32_t w = 0;
        if (font != nullptr) {
            font->Measure(&w, nullptr, "%s", line.Get() != nullptr ? line.Get() : "");
        }
        lineWidths.push_back(w);
        widest = std::max<int64_t>(widest, w);
    }
    lineHeight = font != nullptr ? font->GetLineHeight() : 0;
    halfWidth = static_cast<int32_t>(std::min<int64_t>(widest / 2 + MARGIN_X, INT32_MAX));
    halfHeight = static_cast<int32_t>(
        std::min<int64_t>(int64_t{lineHeight} * (int64_t{lines} + 1) / 2, INT32_MAX));
}

// Only the hero, while in play, and only while touched is clear: touched stays set through OPENING
// until the next SHOWN step clears it.
void TCuadroDeTexto::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (!touched && &other == static_cast<TEntity*>(world->Player()) && world->InPlay()) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TCuadroDeTexto::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other == static_cast<TEntity*>(world->Player())) {
        touched = true;
    }
}

// Contact only moves HIDDEN to OPENING and rewinds SHOWN; CLOSING runs on to HIDDEN even if the
// hero steps back in, and the touch left set then reopens the box on the next step.
bool TCuadroDeTexto::Update(float dt) {
    switch (state) {
    case HIDDEN:
        if (touched) {
            state = OPENING;
            alpha = 0.0f;
        }
        break;
    case OPENING:
        alpha += OPEN_RATE * dt;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            state = SHOWN;
        }
        break;
    case SHOWN:
        // alpha counts down the second the box stays open; standing in the area rewinds it.
        alpha -= dt;
        if (touched) {
            alpha = 1.0f;
            touched = false;
        } else if (alpha < 0.0f) {
            // Reset to 1 so that the shrink in CLOSING starts from the full box.
            alpha = 1.0f;
            state = CLOSING;
        }
        break;
    case CLOSING:
        alpha -= OPEN_RATE * dt;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            state = HIDDEN;
        }
        break;
    default:
        break;
    }
    return true;
}

void TCuadroDeTexto::Draw(int32_t /*dx*/, int32_t /*dy*/) {
    if (state == HIDDEN) {
        return;
    }
    TDisplay& display = world->Display();
    const int32_t cx = display.getWidth() / 2;
    const int32_t cy = display.getHeight() / 2 - RAISE;
    // Opening and closing show only the box, scaled and faded by alpha: at 0.5 a half-size of 130
    // by 30 becomes 65 by 15 at opacity 0.2.
    if (state == OPENING || state == CLOSING) {
        const auto w = static_cast<int32_t>(static_cast<float>(halfWidth) * alpha);
        const auto h = static_cast<int32_t>(static_cast<float>(halfHeight) * alpha);
        display.fillRect(cx - w, cy - h, cx + w, cy + h, TColor{0, 0, 0, BOX_OPACITY * alpha});
        return;
    }
    display.fillRect(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight,
                     TColor{0, 0, 0, BOX_OPACITY});
    if (font == nullptr) {
        return;
    }
    const int64_t top = int64_t{cy} - halfHeight + lineHeight / 2;
    for (size_t i = 0; i < lineTexts.size(); ++i) {
        const int64_t lineTop = top + static_cast<int64_t>(i) * lineHeight;
        if (lineTop > display.getHeight()) {
            break; // the lines below are off the screen
        }
        const char* line = lineTexts[i].Get();
        // Each line is centred on cx by half its measured width.
        font->DrawText(cx - lineWidths[i] / 2, static_cast<int32_t>(lineTop), "%s",
                       line != nullptr ? line : "");
    }
}

// The whole arguments text is passed on, with no format to split it.
void RegisterTextBox(TEntityTable& table, TWorld& world) {
    table.Register("CuadroDeTexto", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TCuadroDeTexto(world, args.pos, args.arguments);
    });
}

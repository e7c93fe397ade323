// Tears, water jets, the rising pop-ups, and the shared sprite and sound helpers.
#include "game/world/effects.h"

#include "engine/audio/sound_system.h"
#include "engine/display/animation.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "game/world/asset_cache.h"
#include "game/world/world.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Each file path below is fetched through the world's asset cache, which is handed the path as it
// stands.
constexpr const char* TEAR_PICTURE = "Graficos\\Particulas\\Lagrima.png";
constexpr const char* JET_ANIMATIONS = "Graficos\\ChorroDeAgua.ani";
constexpr const char* SPLASH_SOUND = "Sonidos\\Splash.wav";
constexpr float SPLASH_VOLUME = 0.7f;
constexpr float JET_MASS = 20.0f;
constexpr float JET_BOUNCE = 0.7f;
constexpr float JET_FRICTION = 0.4f;
// The age at which a pop-up starts to fade. GetAlpha then returns LIFETIME minus age, so with a
// lifetime of 2 the alpha falls from 1 at one second to 0 at two.
constexpr float FADE_START = 1.0f;

// Keeps a size a valid index into the three-entry name and speed tables: 5 becomes LARGE (2) and
// -1 becomes SMALL (0).
int32_t ClampSize(int32_t size) {
    return std::clamp<int32_t>(size, TChorroDeAgua::SMALL, TChorroDeAgua::LARGE);
}

} // namespace

void PlaySound(TSound* sound, float volume) {
    // A null sound, such as an asset that failed to load, is skipped, so callers need not check
    // it.
    if (sound != nullptr) {
        sound->Play(volume, 0.0f, 1.0f);
    }
}

// The animation player takes its speed only with Play, so the animation restarts at the time
// it has reached, which lands on the same frame.
void SetAnimationSpeed(TAnimationPlayer& sprite, float speed) {
    // Returns early when the speed would not change, and for an empty set, which has no entry or
    // frames to read.
    if (sprite.getSpeed() == speed || sprite.getSet().GetCount() == 0) {
        return;
    }
    const TAnimation::TEntry& entry = sprite.getEntry();
    // The restart time is the time spent in the current frame plus the durations of all earlier
    // frames. With frames of 0.1, 0.1 and 0.2 s, on frame 2 at 0.05 s, elapsed is 0.25, so Play
    // resumes on the same frame.
    float elapsed = sprite.getTime();
    for (int32_t i = 0; i < sprite.getFrame(); ++i) {
        elapsed += entry.frames[static_cast<size_t>(i)].duration;
    }
    sprite.Play(sprite.getAnimation(), elapsed, speed);
}

TSprite::TSprite(TAnimation& set, const char* first) {
    // The player exists only for a non-empty set. The Play calls below then find a null player,
    // leave showing false and mark the sprite ended.
    if (set.GetCount() > 0) {
        player = std::make_unique<TAnimationPlayer>(set);
    }
    if (first != nullptr) {
        Play(first);
    } else {
        Play(0);
    }
}

TSprite::TSprite(TWorld& world, const char* fileName, const char* first)
    : TSprite(world.Assets().GetAnimation(fileName), first) {}

TSprite::~TSprite() = default;

bool TSprite::Play(const char* name) {
    // A missing player counts the same as a name the set lacks, which Find reports with a negative
    // index.
    const int32_t index = player != nullptr ? player->getSet().Find(name) : -1;
    showing = index >= 0;
    if (!showing) {
        ended = true;
        return false;
    }
    // If the player refuses to start the animation, the sprite still shows but is already ended.
    ended = !player->Play(index);
    return true;
}

bool TSprite::Play(int32_t index) {
    showing = player != nullptr && index >= 0 && index < player->getSet().GetCount();
    if (!showing) {
        ended = true;
        return false;
    }
    ended = !player->Play(index);
    return true;
}

bool TSprite::PlayRandom(TWorld& world, int32_t count) {
    // The count is capped at the set's size: asking for 5 from a set of 3 plays Random() % 3. A
    // count of zero or less, or an empty set, hides the sprite.
    count = std::min(count, GetCount());
    if (count <= 0) {
        showing = false;
        ended = true;
        return false;
    }
    return Play(world.Random() % count);
}

void TSprite::SetSpeed(float speed) {
    // The showing check guarantees a player exists before it is dereferenced.
    if (showing) {
        SetAnimationSpeed(*player, speed);
    }
}

int32_t TSprite::GetIndex() const {
    return showing ? player->getAnimation() : -1;
}

int32_t TSprite::GetCount() const {
    return player != nullptr ? player->getSet().GetCount() : 0;
}

bool TSprite::Update(float dt) {
    // Ended is never cleared here, so once the animation runs out every later Update returns false
    // until Play starts one again.
    if (showing && !player->Update(dt)) {
        ended = true;
    }
    return !ended;
}

TSurface* TSprite::GetImage() const {
    return showing ? player->GetImage() : nullptr;
}

void TSprite::DrawCentred(const TVec2& pos, int32_t dx, int32_t dy, bool mirror,
                          float alpha) const {
    TSurface* frame = GetImage();
    if (frame == nullptr) {
        return;
    }
    // The halves use integer division, so a frame 31 pixels wide starts 15 pixels left of the
    // truncated position.
    frame->draw(TruncToInt(pos.x) - frame->getWidth() / 2 + dx,
                TruncToInt(pos.y) - frame->getHeight() / 2 + dy, mirror, false, alpha);
}

TLagrima::TLagrima(TWorld& world, const TVec2& position, const TVec2& velocity)
    : TPointBody(position, velocity, 0.0f, 0.0f, 0.0f, PHYS_GRAVITY),
      picture(world.Assets().GetImage(TEAR_PICTURE)) {}

bool TLagrima::Update(float dt) {
    // A negative step does not rewind the tear's age.
    if (dt >= 0.0f) {
        age += dt;
    }
    return age < LIFETIME;
}

void TLagrima::Draw(int32_t dx, int32_t dy) {
    if (picture == nullptr) {
        return;
    }
    picture->draw(TruncToInt(pos.x) - picture->getWidth() / 2 + dx,
                  TruncToInt(pos.y) - picture->getHeight() / 2 + dy, false, false, 1.0f);
}

const char* TChorroDeAgua::AnimationOf(int32_t size) {
    static constexpr const char* NAMES[] = {"Chico", "Mediano", "Grande"};
    return NAMES[ClampSize(size)];
}

float TChorroDeAgua::SpeedOf(int32_t size) {
    static constexpr float SPEEDS[] = {700.0f, 800.0f, 900.0f};
    return SPEEDS[ClampSize(size)];
}

// Screen y grows downward, so the jet is launched with a negative y speed: a large jet starts at
// (0, -900). The size is clamped for both the stored field and the tables.
TChorroDeAgua::TChorroDeAgua(TWorld& world, const TVec2& position, int32_t jetSize)
    : TPointBody(position, TVec2(0.0f, -SpeedOf(jetSize)), JET_MASS, JET_BOUNCE, JET_FRICTION,
                 PHYS_GRAVITY),
      size(ClampSize(jetSize)), sprite(world, JET_ANIMATIONS, AnimationOf(jetSize)) {
    PlaySound(world.Assets().GetSound(SPLASH_SOUND, 2), SPLASH_VOLUME);
}

TChorroDeAgua::~TChorroDeAgua() = default;

bool TChorroDeAgua::Update(float dt) {
    // The jet lives exactly as long as its sprite's animation.
    return sprite.Update(dt);
}

void TChorroDeAgua::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, false, 1.0f);
}

TTextPopup::TTextPopup(TWorld& world, int32_t x, int32_t y)
    : font(world.services.font), centreX(x), centreY(y) {
    // Setting empty text still measures it, so x, top and y are valid even when no text is given.
    SetText("");
}

TTextPopup::TTextPopup(TWorld& world, int32_t x, int32_t y, const char* format, ...)
    : TTextPopup(world, x, y) {
    if (format == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // The measuring call consumes the va_list it reads, so it works on a copy and the original
    // stays usable for the real formatting.
    va_copy(copy, arguments);
    // A null buffer of size 0 makes vsnprintf return only the length needed. A result of 0 (empty
    // text) or below (an error) leaves the empty text set by the delegated constructor.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        // One byte more than the length, for the terminating null.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        SetText(buffer.data());
    }
    va_end(arguments);
}

void TTextPopup::SetText(const char* formatted) {
    text = formatted;
    int32_t width = 0;
    int32_t height = 0;
    if (font != nullptr) {
        font->Measure(&width, &height, "%s", GetText());
    }
    // The text is centred on the start point using the measured size. Without a font the size is
    // 0, and the text starts at the centre.
    x = centreX - width / 2;
    top = static_cast<float>(centreY - height / 2);
    // The rise is recomputed from the current age, so replacing the text mid-flight keeps the
    // pop-up at its risen height.
    y = top - RISE_SPEED * age;
}

float TTextPopup::GetAlpha() const {
    // For example, at age 1.5 the alpha is 0.5, and it never drops below 0.
    return age < FADE_START ? 1.0f : std::max(0.0f, LIFETIME - age);
}

bool TTextPopup::Update(float dt) {
    age += dt;
    y = top - RISE_SPEED * age;
    return age < LIFETIME;
}

void TTextPopup::Draw(int32_t dx, int32_t dy) {
    if (font == nullptr) {
        return;
    }
    font->DrawTextAlpha(x + dx, TruncToInt(y) + dy, GetAlpha(), "%s", GetText());
}

TScorePopup::TScorePopup(TWorld& world, int32_t x, int32_t y, int32_t score)
    : TTextPopup(world, x, y, "%d", score), points(score) {
    // The score is added here in the constructor, so it is counted once per pop-up, not per frame.
    world.events.AddScore(points);
}

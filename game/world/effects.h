// The short-lived effects of play: tears, water jets and the rising text and score pop-ups,
// with the sprite helper the level objects share.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/bodies.h"

#include <cstdint>
#include <memory>

class TAnimation;
class TAnimationPlayer;
class TFont;
class TSound;
class TSurface;
class TWorld;

// Plays a sound at full centre position and normal rate; a missing sound plays nothing.
void PlaySound(TSound* sound, float volume = 1.0f);

// Changes the speed of the running animation without moving it off its frame.
void SetAnimationSpeed(TAnimationPlayer& sprite, float speed);

// A sprite over an animation set, started on a named animation. A set without animations
// gives no sprite; a name the set lacks shows nothing and counts as ended.
class TSprite {
public:
    // The set's first animation when first is null.
    TSprite(TAnimation& set, const char* first);
    TSprite(TWorld& world, const char* fileName, const char* first);
    ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // From its start; false when the set lacks that name.
    bool Play(const char* name);
    // By number in the set, from its start; false when out of range.
    bool Play(int32_t index);
    // One of the set's first count animations, chosen by random (a draw of the game's
    // generator, modulo count); false when the set has none.
    bool PlayRandom(TWorld& world, int32_t count);
    // The factor on time of the current animation (Play starts each at 1).
    void SetSpeed(float speed);
    // The number of the current animation, -1 when none shows.
    int32_t GetIndex() const;
    int32_t GetCount() const;
    // Moves time on; false once the animation has run out (or there is none).
    bool Update(float dt);
    bool HasEnded() const { return ended; }
    // The current frame, or null.
    TSurface* GetImage() const;
    // The current frame centred on pos, shifted by (dx, dy).
    void DrawCentred(const TVec2& pos, int32_t dx, int32_t dy, bool mirror, float alpha) const;

private:
    std::unique_ptr<TAnimationPlayer> player; // null when the set has no animations
    bool showing = false;                     // the player runs an animation of the asked name
    bool ended = false;
};

// A tear the hurt hero sheds: it falls through everything and is gone after three seconds.
class TLagrima : public TPointBody {
public:
    static constexpr int32_t KIND = 0;
    static constexpr float LIFETIME = 3.0f;

    TLagrima(TWorld& world, const TVec2& position, const TVec2& velocity);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    float age = 0.0f;

private:
    TSurface* picture; // the cache's
};

// A splash of water thrown up by creatures: size 0 small, 1 medium, 2 large. It falls under
// gravity and is gone when its animation ends.
class TChorroDeAgua : public TPointBody {
public:
    static constexpr int32_t KIND = 51;

    enum Size : int32_t { SMALL = 0, MEDIUM = 1, LARGE = 2 };

    // A size outside 0 to 2 counts as the nearest one.
    TChorroDeAgua(TWorld& world, const TVec2& position, int32_t size);
    ~TChorroDeAgua() override;

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    // The animation name and launch speed (upward, positive) of each size.
    static const char* AnimationOf(int32_t size);
    static float SpeedOf(int32_t size);

    int32_t size;

private:
    TSprite sprite;
};

// A text that rises 50 pixels per second from where it was made, fades after one second
// and is gone after two. Drawn in the game font, centred on its starting point.
class TTextPopup : public TLayerObject {
public:
    static constexpr int32_t KIND = 42;
    static constexpr float RISE_SPEED = 50.0f;
    static constexpr float LIFETIME = 2.0f;

    // The text is formatted printf-style from format and the values.
    TTextPopup(TWorld& world, int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    bool Update(float dt) override;

    // 1 until the age of one second, then fading to 0 at two.
    float GetAlpha() const;
    const char* GetText() const { return text.Get() != nullptr ? text.Get() : ""; }

    int32_t x = 0; // left edge of the text
    float top = 0.0f;
    float y = 0.0f;
    float age = 0.0f;

protected:
    // For derived pop-ups that format their own text.
    TTextPopup(TWorld& world, int32_t x, int32_t y);
    void SetText(const char* formatted);

private:
    TFont* font;
    int32_t centreX;
    int32_t centreY;
    TString text;
};

// The points just earned, rising: it adds them to the game's score once, when made.
class TScorePopup : public TTextPopup {
public:
    static constexpr int32_t KIND = 3;

    TScorePopup(TWorld& world, int32_t x, int32_t y, int32_t points);

    int32_t GetKind() const override { return KIND; }

    int32_t points;
};

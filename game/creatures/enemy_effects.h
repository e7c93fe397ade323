// The effects the enemies and bosses make: bombs, martian shots, debris, explosions, smoke and
// falling objects with a picture. None is placed by a map; each is made by its creature and put
// into a layer just before it (or into a layer by number).
#pragma once

#include "game/world/bodies.h"
#include "game/world/effects.h"

#include <cstdint>

class TSound;
class TSurface;
class TWorld;

// A bomb: it rolls and bounces until its fuse burns down, then explodes where it is, hurting
// and pushing the hero when he is within 80 pixels.
class TBomba : public TPointBody {
public:
    static constexpr int32_t KIND = 14;
    static constexpr int32_t PHYSICS = 219;
    static constexpr float BLAST_RADIUS_SQUARED = 6400.0f;
    static constexpr float BLAST_PUSH = 400.0f;

    TBomba(TWorld& world, const TVec2& position, const TVec2& velocity, bool mirrored, float fuse);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;

    bool HasExploded() const { return exploded; }

    float fuse;
    bool mirrored;

private:
    void Explode();

    TWorld* world;
    TSprite sprite;
    TSound* bounceSound;
    TSound* blastSound;
    bool exploded = false;
};

// A martian shot: it flies straight, hurts the hero it touches and bursts on the floor.
// Animation 0 is the pellet, 1 the laser bolt and 2 the burst of a machine gun; each has its
// own firing and impact sound.
class TDisparoMarciano : public TPointBody {
public:
    static constexpr int32_t KIND = 11;
    static constexpr int32_t PHYSICS = PHYS_FLOOR | PHYS_PLAYER;
    // Shots fired out of the picture never come back: they end after this long.
    static constexpr float LIFETIME = 4.0f;

    TDisparoMarciano(TWorld& world, const TVec2& position, const TVec2& velocity, int32_t animation,
                     bool mirrored);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;

    // The damage a shot does to the hero: 3, 4 or 5 by difficulty.
    int32_t damage;
    float age = 0.0f;
    bool spent = false;
    bool mirrored;

private:
    TWorld* world;
    TSprite sprite;
    TSound* impactSound;
};

// A piece of a broken machine: it tumbles, bounces and is gone after a while.
class TEscombro : public TPointBody {
public:
    static constexpr int32_t KIND = 36;
    static constexpr int32_t PHYSICS = 195;
    static constexpr int32_t PIECES = 6; // the set's first animations, one chosen at random
    static constexpr float LIFETIME = 2.0f;
    static constexpr float FADE_TIME = 0.5f;

    TEscombro(TWorld& world, const TVec2& position, const TVec2& velocity);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    // The animation shown: which piece it is.
    int32_t GetPiece() const { return sprite.GetIndex(); }

    float age = 0.0f;

private:
    TSprite sprite;
};

// A sprite that drifts at a constant velocity and is gone when its animation ends: the
// explosion (with its bang) and the smoke puff.
class TDriftingEffect : public TLayerObject {
public:
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    void Draw(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;

    TVec2 pos;
    TVec2 vel;
    bool mirrored;

protected:
    TDriftingEffect(TWorld& world, const char* animations, int32_t animation, const TVec2& position,
                    const TVec2& velocity, bool mirrored);

    TSprite sprite;
};

class TExplosion : public TDriftingEffect {
public:
    static constexpr int32_t KIND = 2;

    // Animation 0 is the big blast, 1 the small one.
    TExplosion(TWorld& world, const TVec2& position, const TVec2& velocity, int32_t animation = 0,
               bool mirrored = false);

    int32_t GetKind() const override { return KIND; }
};

class THumo : public TDriftingEffect {
public:
    static constexpr int32_t KIND = 0;

    THumo(TWorld& world, const TVec2& position, const TVec2& velocity);

    int32_t GetKind() const override { return KIND; }
};

// Something thrown or dropped with its own picture (the martian's newspaper, its potty). With
// gravity alone it falls through everything and is gone 480 pixels below the camera; with no
// physics it stays where it was put.
class TObjetoConImagen : public TPointBody {
public:
    static constexpr int32_t KIND = 60;

    TObjetoConImagen(TWorld& world, const char* picture, const TVec2& position,
                     const TVec2& velocity, int32_t physics = PHYS_GRAVITY);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

private:
    TWorld* world;
    TSurface* picture; // the shared cache's
};

// True once y lies more than 480 pixels below the top of the camera: a falling creature or
// piece that far down is out of the picture for good.
bool IsBelowView(const TWorld& world, float y);

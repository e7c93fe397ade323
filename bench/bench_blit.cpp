// Speed of the software blitters as ratios against SDL2's own blitter (SDL_BlitSurface on the
// same pixels in the same run) and, for opaque copies, against memcpy of the same rows. Each
// kind runs at 32 bits (X8R8G8B8) and 16 bits (5-6-5), with sprites of 32 x 32 and 128 x 128
// and a 640 x 480 background, and per-pixel alpha on random and on sprite-shaped opacity.
// That every vector loop draws what the plain loop draws is checked by the tests (blend_test).
#include "engine/display/software/blend_kernels.h"
#include "engine/display/software/blit_surface.h"
#include "engine/display/software/ddraw_screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;

// KEYED and OPAQUE take the same blit in OursOnce. They differ only in the colour key that
// MakeBench sets on our sprite and on the SDL sprite.
enum Kind { ALPHA_MAP, CONSTANT_ALPHA, KEYED, OPAQUE };
// RANDOM draws each opacity from the generator. COHERENT builds a disc that is opaque in the
// middle and fades at its rim.
enum Opacity { RANDOM, COHERENT };

// One set-up: our screen and sprite, and the same pixels as SDL surfaces.
struct TBench {
    // The SDL surfaces are raw pointers freed by the destructor. SDL_FreeSurface accepts null, so
    // a bench whose surfaces were never made can still be destroyed.
    std::unique_ptr<TDDrawScreen> screen;
    std::unique_ptr<TBlitSurface> sprite;
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlScreen = nullptr;
    std::vector<uint8_t> memcpyTarget;
    // A 32 x 32 sprite gets 20 x 15 = 300 places and a 128 x 128 sprite gets 5 x 3 = 15, leaving
    // the bottom 96 rows undrawn. The background gets a single place.
    std::vector<TQuadCorner> places; // sprite positions covering the screen once

    ~TBench() {
        SDL_FreeSurface(sdlSprite);
        SDL_FreeSurface(sdlScreen);
    }
};

std::unique_ptr<TBench> MakeBench(int32_t bpp, int32_t size, Kind kind, Opacity opacity) {
    auto bench = std::make_unique<TBench>();
    // A size of 0 asks for a sprite as large as the screen.
    const bool background = size == 0;
    const int32_t w = background ? SCREEN_WIDTH : size;
    const int32_t h = background ? SCREEN_HEIGHT : size;
    TPixelFormat format;
    TPixelFormat::ForDepth(bpp, format);
    bench->screen = std::make_unique<TDDrawScreen>();
    bench->screen->create();
    bench->screen->setUpWithFormat(TDDrawScreen::SETUP_SOFTWARE, nullptr, SCREEN_WIDTH,
                                   SCREEN_HEIGHT, format, false);
    bench->sprite = std::make_unique<TBlitSurface>(*bench->screen);
    bench->sprite->create(MEMORY_SYSTEM, w, h);

    // Colours with detail; opacity random or a soft-edged disc, keyed outside the disc.
    std::mt19937 random(1234);
    auto map = std::make_unique<TAlphaMap>();
    map->width = w;
    map->height = h;
    map->opacity.resize(static_cast<size_t>(w) * h);
    const uint32_t key = format.Pack(0, 255, 0);
    // SDL gets an ARGB sprite for the alpha map so it blends by the alpha byte, and an RGB sprite
    // for the other kinds.
    bench->sdlSprite = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, kind == ALPHA_MAP ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    // At 16 bits the non-alpha kinds use a 5-6-5 SDL sprite holding the same packed value as ours,
    // so both sides blit identical bits. The alpha-map sprite stays 32-bit ARGB because 5-6-5 has
    // no alpha byte.
    if (kind != ALPHA_MAP && bpp == 16) {
        SDL_FreeSurface(bench->sdlSprite);
        bench->sdlSprite = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 255 / w);
            const uint32_t g = static_cast<uint32_t>(y * 255 / h) & 0xFE; // never full green
            const uint32_t b = random() & 0xFF;
            const double dx = (x + 0.5) / w - 0.5;
            const double dy = (y + 0.5) / h - 0.5;
            const double distance = std::sqrt(dx * dx + dy * dy) * 2.0;
            uint8_t o = 0;
            if (opacity == RANDOM) {
                o = static_cast<uint8_t>(random() & 0xFF);
            } else {
                // The distance is 0 at the centre and 1 where the disc meets the sprite's edge.
                // Opacity is full up to 0.875 and falls to 0 at 1.0. At 0.9375, (1 - 0.9375) * 8 =
                // 0.5, and lround(127.5) gives 128.
                o = static_cast<uint8_t>(
                    std::lround(std::clamp((1.0 - distance) * 8.0, 0.0, 1.0) * 255.0));
            }
            map->opacity[static_cast<size_t>(y) * w + x] = o;
            uint32_t pixel = format.Pack(r, g, b);
            // Keyed runs use only COHERENT (see Sizes), so the key cuts away the same faded rim
            // that the alpha map blends.
            const bool transparent = kind == KEYED && o < 128;
            if (transparent) {
                pixel = key;
            }
            bench->sprite->setPixel(x, y, pixel);
            uint8_t* sdlPixel = static_cast<uint8_t*>(bench->sdlSprite->pixels) +
                                y * bench->sdlSprite->pitch +
                                x * bench->sdlSprite->format->BytesPerPixel;
            if (bench->sdlSprite->format->BytesPerPixel == 4) {
                // Opacity goes in the top byte for the alpha map. Keyed pixels become pure green,
                // which matches the key that SDL_MapRGB produces below.
                const uint32_t argb = kind == ALPHA_MAP
                                          ? (uint32_t{o} << 24) | (r << 16) | (g << 8) | b
                                          : (transparent ? 0x00FF00u : (r << 16) | (g << 8) | b);
                std::memcpy(sdlPixel, &argb, 4);
            } else {
                const uint16_t p16 = static_cast<uint16_t>(pixel);
                std::memcpy(sdlPixel, &p16, 2);
            }
        }
    }
    if (kind == ALPHA_MAP) {
        bench->sprite->setAlphaMap(std::move(map));
        SDL_SetSurfaceBlendMode(bench->sdlSprite, SDL_BLENDMODE_BLEND);
    } else if (kind == CONSTANT_ALPHA) {
        SDL_SetSurfaceBlendMode(bench->sdlSprite, SDL_BLENDMODE_BLEND);
        // An alpha mod of 128 matches the 128 that OursOnce passes to blitConstantAlpha.
        SDL_SetSurfaceAlphaMod(bench->sdlSprite, 128);
    } else {
        SDL_SetSurfaceBlendMode(bench->sdlSprite, SDL_BLENDMODE_NONE);
        if (kind == KEYED) {
            bench->sprite->setColourKey(key);
            // At 16 bits the packed key is already in the surface's 5-6-5 layout; at 32 bits SDL
            // maps pure green into its own format.
            SDL_SetColorKey(bench->sdlSprite, SDL_TRUE,
                            bpp == 16 ? key : SDL_MapRGB(bench->sdlSprite->format, 0, 255, 0));
        }
    }
    bench->sdlScreen =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, bpp,
                                       bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    // Both screens start from the same fill value, so both blend onto identical pixels.
    SDL_FillRect(bench->sdlScreen, nullptr, 0x3050);
    bench->screen->getBackBuffer()->clear(0x3050);
    bench->memcpyTarget.resize(static_cast<size_t>(bench->sprite->getPitch()) * h);
    // Positions step by the sprite size and stop before the screen edge, so every blit lands whole
    // and none needs clipping.
    for (int32_t y = 0; y + h <= SCREEN_HEIGHT; y += h) {
        for (int32_t x = 0; x + w <= SCREEN_WIDTH; x += w) {
            bench->places.push_back({x, y});
        }
    }
    return bench;
}

void OursOnce(TBench& bench, Kind kind) {
    TBlitSurface& back = *bench.screen->getBackBuffer();
    const TRect all{0, 0, bench.sprite->getWidth(), bench.sprite->getHeight()};
    for (const TQuadCorner& place : bench.places) {
        switch (kind) {
        case ALPHA_MAP:
            bench.sprite->blitAlphaMap(back, place.x, place.y, all);
            break;
        case CONSTANT_ALPHA:
            bench.sprite->blitConstantAlpha(back, place.x, place.y, all, 128);
            break;
        case KEYED:
        case OPAQUE:
            bench.sprite->blitOpaque(back, place.x, place.y, all);
            break;
        }
    }
    // DoNotOptimize keeps the compiler from dropping the drawn pixels as unused.
    benchmark::DoNotOptimize(back.getPixels());
}

void SdlOnce(TBench& bench) {
    for (const TQuadCorner& place : bench.places) {
        // SDL_BlitSurface takes its size from the whole source, so only the target's position
        // matters here.
        SDL_Rect target{place.x, place.y, 0, 0};
        SDL_BlitSurface(bench.sdlSprite, nullptr, bench.sdlScreen, &target);
    }
    benchmark::DoNotOptimize(bench.sdlScreen->pixels);
}

void MemcpyOnce(TBench& bench) {
    const TBlitSurface& sprite = *bench.sprite;
    // These are the bytes in one sprite row: a 32-pixel row is 32 x 4 = 128 bytes at 32 bits and
    // 64 bytes at 16 bits.
    const size_t row = static_cast<size_t>(sprite.getWidth()) * sprite.getFormat().BytesPerPixel();
    TBlitSurface& back = *bench.screen->getBackBuffer();
    for (const TQuadCorner& place : bench.places) {
        for (int32_t y = 0; y < sprite.getHeight(); ++y) {
            // Rows are copied one at a time because the sprite and the back buffer have different
            // pitches.
            std::memcpy(back.Row(place.y + y) + place.x * sprite.getFormat().BytesPerPixel(),
                        sprite.Row(y), row);
        }
    }
    benchmark::DoNotOptimize(back.getPixels());
}

// Times ours and the reference alternately; "speedup" is the reference's time over ours.
void Compare(benchmark::State& state, TBench& bench, const std::function<void()>& ours,
             const std::function<void()>& reference) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double referenceSeconds = 0;
    // Running ours and the reference in the same iteration exposes both to the same cache and
    // clock state.
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        reference();
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        referenceSeconds += std::chrono::duration<double>(end - middle).count();
        // With UseManualTime (set in Sizes), the reported time is ours alone. The reference's time
        // only enters the speedup counter.
        state.SetIterationTime(oursTime);
    }
    // For 300 places of 32 x 32 this is 307200 pixels per iteration.
    const double pixels = static_cast<double>(bench.places.size()) * bench.sprite->getWidth() *
                          bench.sprite->getHeight();
    state.counters["Gpix_per_s"] =
        pixels * static_cast<double>(state.iterations()) / oursSeconds / 1e9;
    // A speedup above 1 means ours was faster: a reference time of 2 ms against 1 ms for ours
    // gives 2.0.
    if (oursSeconds > 0) {
        state.counters["speedup"] = referenceSeconds / oursSeconds;
    }
}

// Arguments: bits per pixel, sprite size (0: the background), opacity, SIMD level.
void Run(benchmark::State& state, Kind kind, bool againstMemcpy) {
    // The four ranges arrive in the order Sizes passes them to Args.
    const int32_t bpp = static_cast<int32_t>(state.range(0));
    const int32_t size = static_cast<int32_t>(state.range(1));
    const auto opacity = static_cast<Opacity>(state.range(2));
    const auto level = static_cast<TSimdLevel>(state.range(3));
    std::unique_ptr<TBench> bench = MakeBench(bpp, size, kind, opacity);
    bench->screen->setSimdLevel(level);
    // The label shows the level the kernels report after setSimdLevel, which is the level that
    // actually runs.
    state.SetLabel(SimdLevelName(bench->screen->getKernels().level));
    // Both lambdas capture bench by reference, and bench lives until Run returns, past every call
    // Compare makes.
    Compare(
        state, *bench, [&] { OursOnce(*bench, kind); },
        [&] {
            if (againstMemcpy) {
                MemcpyOnce(*bench);
            } else {
                SdlOnce(*bench);
            }
        });
}

void BM_AlphaMap(benchmark::State& state) {
    Run(state, ALPHA_MAP, false);
}
void BM_ConstantAlpha(benchmark::State& state) {
    Run(state, CONSTANT_ALPHA, false);
}
void BM_ColourKeyed(benchmark::State& state) {
    Run(state, KEYED, false);
}
void BM_Opaque_vs_SDL(benchmark::State& state) {
    Run(state, OPAQUE, false);
}
void BM_Opaque_vs_memcpy(benchmark::State& state) {
    Run(state, OPAQUE, true);
}

void Sizes(benchmark::internal::Benchmark* b, bool bothOpacities, bool everyLevel) {
    // Without everyLevel, only this level runs.
    const int best = static_cast<int>(TSimdLevel::AVX2);
    for (int bpp : {32, 16}) {
        for (int size : {32, 128, 0}) {
            for (int opacity : {static_cast<int>(RANDOM), static_cast<int>(COHERENT)}) {
                // Only the alpha map varies opacity; the other kinds run COHERENT alone.
                if (!bothOpacities && opacity == RANDOM) {
                    continue;
                }
                if (everyLevel) {
                    // Each level is a separate case. The alpha map gets 2 x 3 x 2 x 3 = 36 cases,
                    // constant alpha gets 2 x 3 x 3 = 18, and each of the rest gets 2 x 3 = 6.
                    for (int level : {0, 1, 2}) {
                        b->Args({bpp, size, opacity, level});
                    }
                } else {
                    b->Args({bpp, size, opacity, best});
                }
            }
        }
    }
    // The "coherent" column shows 1 for COHERENT and 0 for RANDOM, because those are the enum's
    // values.
    b->ArgNames({"bpp", "size", "coherent", "simd"});
    b->UseManualTime();
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_AlphaMap)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true, true); });
BENCHMARK(BM_ConstantAlpha)->Apply([](benchmark::internal::Benchmark* b) {
    Sizes(b, false, true);
});
BENCHMARK(BM_ColourKeyed)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false, false); });
BENCHMARK(BM_Opaque_vs_SDL)->Apply([](benchmark::internal::Benchmark* b) {
    Sizes(b, false, false);
});
BENCHMARK(BM_Opaque_vs_memcpy)->Apply([](benchmark::internal::Benchmark* b) {
    Sizes(b, false, false);
});

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not consume ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

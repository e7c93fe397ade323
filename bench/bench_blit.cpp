// Speed of the software blitters as ratios against SDL2's own blitter (SDL_BlitSurface on the
// same pixels in the same run) and, for opaque copies, against memcpy of the same rows. Each
// kind runs at 32 bits (X8R8G8B8) and 16 bits (5-6-5), with sprites of 32 x 32 and 128 x 128
// and a 640 x 480 background, and per-pixel alpha on random and on sprite-shaped opacity.
// Before timing, every vector loop is checked against the plain loop: the pictures must match.
#include "engine/display/software/blend_kernels.h"
#include "engine/display/software/blit_surface.h"
#include "engine/display/software/ddraw_screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;

enum Kind { ALPHA_MAP, CONSTANT_ALPHA, KEYED, OPAQUE };
enum Opacity { RANDOM, COHERENT };

// One set-up: our screen and sprite, and the same pixels as SDL surfaces.
struct TBench {
    std::unique_ptr<TDDrawScreen> screen;
    std::unique_ptr<TBlitSurface> sprite;
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlScreen = nullptr;
    std::vector<uint8_t> memcpyTarget;
    std::vector<TQuadCorner> places; // sprite positions covering the screen once

    ~TBench() {
        SDL_FreeSurface(sdlSprite);
        SDL_FreeSurface(sdlScreen);
    }
};

std::unique_ptr<TBench> MakeBench(int32_t bpp, int32_t size, Kind kind, Opacity opacity) {
    auto bench = std::make_unique<TBench>();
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
    bench->sdlSprite = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, kind == ALPHA_MAP ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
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
                o = static_cast<uint8_t>(
                    std::lround(std::clamp((1.0 - distance) * 8.0, 0.0, 1.0) * 255.0));
            }
            map->opacity[static_cast<size_t>(y) * w + x] = o;
            uint32_t pixel = format.Pack(r, g, b);
            const bool transparent = kind == KEYED && o < 128;
            if (transparent) {
                pixel = key;
            }
            bench->sprite->setPixel(x, y, pixel);
            uint8_t* sdlPixel = static_cast<uint8_t*>(bench->sdlSprite->pixels) +
                                y * bench->sdlSprite->pitch +
                                x * bench->sdlSprite->format->BytesPerPixel;
            if (bench->sdlSprite->format->BytesPerPixel == 4) {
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
        SDL_SetSurfaceAlphaMod(bench->sdlSprite, 128);
    } else {
        SDL_SetSurfaceBlendMode(bench->sdlSprite, SDL_BLENDMODE_NONE);
        if (kind == KEYED) {
            bench->sprite->setColourKey(key);
            SDL_SetColorKey(bench->sdlSprite, SDL_TRUE,
                            bpp == 16 ? key : SDL_MapRGB(bench->sdlSprite->format, 0, 255, 0));
        }
    }
    bench->sdlScreen =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, bpp,
                                       bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(bench->sdlScreen, nullptr, 0x3050);
    bench->screen->getBackBuffer()->clear(0x3050);
    bench->memcpyTarget.resize(static_cast<size_t>(bench->sprite->getPitch()) * h);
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
    benchmark::DoNotOptimize(back.getPixels());
}

void SdlOnce(TBench& bench) {
    for (const TQuadCorner& place : bench.places) {
        SDL_Rect target{place.x, place.y, 0, 0};
        SDL_BlitSurface(bench.sdlSprite, nullptr, bench.sdlScreen, &target);
    }
    benchmark::DoNotOptimize(bench.sdlScreen->pixels);
}

void MemcpyOnce(TBench& bench) {
    const TBlitSurface& sprite = *bench.sprite;
    const size_t row = static_cast<size_t>(sprite.getWidth()) * sprite.getFormat().BytesPerPixel();
    TBlitSurface& back = *bench.screen->getBackBuffer();
    for (const TQuadCorner& place : bench.places) {
        for (int32_t y = 0; y < sprite.getHeight(); ++y) {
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
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        reference();
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        referenceSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(oursTime);
    }
    const double pixels = static_cast<double>(bench.places.size()) * bench.sprite->getWidth() *
                          bench.sprite->getHeight();
    state.counters["Gpix_per_s"] =
        pixels * static_cast<double>(state.iterations()) / oursSeconds / 1e9;
    if (oursSeconds > 0) {
        state.counters["speedup"] = referenceSeconds / oursSeconds;
    }
}

// Arguments: bits per pixel, sprite size (0: the background), opacity, SIMD level.
void Run(benchmark::State& state, Kind kind, bool againstMemcpy) {
    const int32_t bpp = static_cast<int32_t>(state.range(0));
    const int32_t size = static_cast<int32_t>(state.range(1));
    const auto opacity = static_cast<Opacity>(state.range(2));
    const auto level = static_cast<TSimdLevel>(state.range(3));
    std::unique_ptr<TBench> bench = MakeBench(bpp, size, kind, opacity);
    bench->screen->setSimdLevel(level);
    state.SetLabel(SimdLevelName(bench->screen->getKernels().level));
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
    const int best = static_cast<int>(TSimdLevel::AVX2);
    for (int bpp : {32, 16}) {
        for (int size : {32, 128, 0}) {
            for (int opacity : {static_cast<int>(RANDOM), static_cast<int>(COHERENT)}) {
                if (!bothOpacities && opacity == RANDOM) {
                    continue;
                }
                if (everyLevel) {
                    for (int level : {0, 1, 2}) {
                        b->Args({bpp, size, opacity, level});
                    }
                } else {
                    b->Args({bpp, size, opacity, best});
                }
            }
        }
    }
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

// Every vector loop, row by row and by rectangles of every short width (so that each kind of
// row tail is met), against the plain loop: the pictures must be identical, top bytes included.
bool VectorLoopsAgree() {
    std::mt19937 random(99);
    const TBlendKernels& plain = GetBlendKernels(TSimdLevel::SCALAR);
    constexpr int32_t PITCH = 80; // pixels per row: copies of up to 320 bytes, long and short
    constexpr int32_t HEIGHT = 5;
    std::vector<uint32_t> s32(PITCH * HEIGHT), d32(PITCH * HEIGHT);
    std::vector<uint16_t> s16(PITCH * HEIGHT), d16(PITCH * HEIGHT);
    std::vector<uint8_t> o(PITCH * HEIGHT);
    for (size_t i = 0; i < o.size(); ++i) {
        s32[i] = static_cast<uint32_t>(random());
        d32[i] = static_cast<uint32_t>(random());
        s16[i] = static_cast<uint16_t>(random());
        d16[i] = static_cast<uint16_t>(random());
        // Runs of clear and solid opacity among random values, and some keyed pixels.
        const uint32_t pick = random() % 4;
        o[i] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random());
        if (random() % 5 == 0) {
            s32[i] = 0x0000FF00u;
            s16[i] = 0x07E0u;
        }
    }
    bool agree = true;
    for (TSimdLevel level : {TSimdLevel::SSE2, DetectSimdLevel()}) {
        const TBlendKernels& fast = GetBlendKernels(level);
        int32_t differing = 0;
        for (int32_t width = 0; width <= PITCH; ++width) {
            auto rows = [&](void* dst, const void* src, int32_t bytes) {
                return TBlitRows{static_cast<uint8_t*>(dst),
                                 PITCH * bytes,
                                 static_cast<const uint8_t*>(src),
                                 PITCH * bytes,
                                 o.data(),
                                 PITCH,
                                 width,
                                 HEIGHT};
            };
            const TRowsKernel jobs32[][2] = {
                {plain.constantAlphaRows32, fast.constantAlphaRows32},
                {plain.constantAlphaKeyedRows32, fast.constantAlphaKeyedRows32},
                {plain.alphaMapRows32, fast.alphaMapRows32},
                {plain.keyedCopyRows32, fast.keyedCopyRows32},
            };
            for (const auto& job : jobs32) {
                auto expected = d32, actual = d32;
                job[0](rows(expected.data(), s32.data(), 4), 77, 0x0000FF00u);
                job[1](rows(actual.data(), s32.data(), 4), 77, 0x0000FF00u);
                differing += expected != actual;
            }
            const TRowsKernel jobs16[][2] = {
                {plain.constantAlphaRows565, fast.constantAlphaRows565},
                {plain.constantAlphaKeyedRows565, fast.constantAlphaKeyedRows565},
                {plain.alphaMapRows565, fast.alphaMapRows565},
                {plain.keyedCopyRows16, fast.keyedCopyRows16},
            };
            for (const auto& job : jobs16) {
                auto expected = d16, actual = d16;
                job[0](rows(expected.data(), s16.data(), 2), 200, 0x07E0u);
                job[1](rows(actual.data(), s16.data(), 2), 200, 0x07E0u);
                differing += expected != actual;
            }
        }
        for (int32_t width = 0; width <= PITCH * 4; ++width) {
            const TBlitRows bytes{
                nullptr,   PITCH * 4, reinterpret_cast<const uint8_t*>(s32.data()),
                PITCH * 4, nullptr,   0,
                width,     HEIGHT};
            auto expected = d32, actual = d32;
            TBlitRows into = bytes;
            into.dst = reinterpret_cast<uint8_t*>(expected.data());
            plain.copyRows(into, 0, 0);
            into.dst = reinterpret_cast<uint8_t*>(actual.data());
            fast.copyRows(into, 0, 0);
            differing += expected != actual;
        }
        const int32_t n = PITCH * HEIGHT;
        auto a32 = d32, b32 = d32;
        plain.alphaMap32(a32.data(), s32.data(), o.data(), n);
        fast.alphaMap32(b32.data(), s32.data(), o.data(), n);
        auto c32 = d32, e32 = d32;
        plain.constantAlphaKeyed32(c32.data(), s32.data(), n, 130, 0x0000FF00u);
        fast.constantAlphaKeyed32(e32.data(), s32.data(), n, 130, 0x0000FF00u);
        auto a16 = d16, b16 = d16;
        plain.alphaMap565(a16.data(), s16.data(), o.data(), n);
        fast.alphaMap565(b16.data(), s16.data(), o.data(), n);
        auto c16 = d16, e16 = d16;
        plain.constantAlpha565(c16.data(), s16.data(), n, 1);
        fast.constantAlpha565(e16.data(), s16.data(), n, 1);
        differing += (a32 != b32) + (c32 != e32) + (a16 != b16) + (c16 != e16);
        std::printf("%s loops against the plain loop: %s\n", SimdLevelName(level),
                    differing == 0 ? "identical" : "DIFFER");
        agree = agree && differing == 0;
    }
    return agree;
}

} // namespace

int main(int argc, char** argv) {
    if (!VectorLoopsAgree()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

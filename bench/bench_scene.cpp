// A tutorial frame in render mode Software at 32 and 16 bits: the map's scenery drawn at a fixed
// list of camera positions, as the game draws it (clear, then every layer back to front). The
// figures, all measured in this run:
//   memcpys     the frame's drawing time over one memcpy of a 640 x 480 frame of that depth;
//   vs_SDL_RLE  SDL2 drawing the same pictures at the same places (SDL_BlitSurface with its RLE
//               acceleration on, SDL_SetSurfaceRLE) over ours;
//   vs_per_pixel our own frame with the alpha maps blended pixel by pixel (no run coding) over
//               the run-coded one;
//   vs_whole     our own frame with every drawing drawn whole (nothing left out for what later
//               opaque drawings cover) over the usual one.
// Then the tutorial replayed headless by the game program (--fast, SDL's dummy video) as a
// multiple of real time. The pack and the program are the build's; without them those parts
// are skipped with a note.
#include "engine/core/error.h"
#include "engine/display/software/ddraw_display.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "fake_world.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "recording_display.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr const char* MAP = "Mapas\\Tutorial.txt";
constexpr int32_t CAMERA_POSITIONS = 8;
// The atlases the game declares before any map is loaded.
constexpr const char* RESOURCE_LISTS[] = {"Guis.txt", "Bosses.txt", "Principal.txt"};
constexpr int32_t REPLAY_STEPS = 2000;
constexpr double STEP_SECONDS = 0.01;

struct TCamera {
    float x;
    float y;
};

// Evenly spread over the map's camera range, each held inside the camera profiles.
std::vector<TCamera> CameraPositions(TLevel& level) {
    level.camX = -1e9f;
    level.camY = 0.0f;
    level.ClampCamera();
    const float left = level.camX;
    level.camX = 1e9f;
    level.ClampCamera();
    const float right = level.camX;
    std::vector<TCamera> cameras;
    for (int32_t i = 0; i < CAMERA_POSITIONS; ++i) {
        level.camX = left + (right - left) * static_cast<float>(i) / (CAMERA_POSITIONS - 1);
        level.camY = 1e9f; // the lowest the profiles allow, where the ground is seen
        level.ClampCamera();
        cameras.push_back({level.camX, level.camY});
    }
    return cameras;
}

// The part of a picture of the pack that a call draws, as an SDL surface of its own (so that
// SDL's RLE codes just that sprite, its best case), mirrored when the call mirrors it.
SDL_Surface* SdlSurfaceOf(const TImage& image, const TRect& part, bool mirror,
                          Uint32 screenFormat) {
    const bool alpha = image.GetBpp() == 32;
    const int32_t w = part.x2 - part.x1;
    const int32_t h = part.y2 - part.y1;
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    const int32_t bytes = image.GetBpp() / 8;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* from =
            image.GetData() + static_cast<size_t>(part.y1 + y) * image.GetPitch() + part.x1 * bytes;
        uint8_t* to = static_cast<uint8_t*>(raw->pixels) + static_cast<size_t>(y) * raw->pitch;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t column = mirror ? w - 1 - x : x;
            std::memcpy(to + column * bytes, from + x * bytes, static_cast<size_t>(bytes));
        }
    }
    // Per-pixel alpha stays ARGB (SDL's RLE codes it for the screen); opaque pictures take
    // the screen's own format.
    SDL_Surface* ready =
        SDL_ConvertSurfaceFormat(raw, alpha ? Uint32{SDL_PIXELFORMAT_ARGB8888} : screenFormat, 0);
    SDL_FreeSurface(raw);
    SDL_SetSurfaceBlendMode(ready, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetSurfaceRLE(ready, 1);
    return ready;
}

// Where a call puts which part of its picture (as our display places it).
struct TPlacement {
    TRect part; // in the picture, before mirroring
    int32_t x;
    int32_t y;
};

TPlacement PlacementOf(const TDrawCall& call, int32_t pictureWidth, int32_t pictureHeight) {
    if (call.kind == TDrawCall::DRAW) {
        return {{0, 0, pictureWidth, pictureHeight}, call.x, call.y};
    }
    const TRect& sub = call.subRect;
    TRect part = call.clipRect;
    part.x1 = std::max(part.x1, 0);
    part.y1 = std::max(part.y1, 0);
    part.x2 = std::min(part.x2, pictureWidth);
    part.y2 = std::min(part.y2, pictureHeight);
    const int32_t x = call.flipH ? call.x + sub.x2 - part.x2 : call.x + part.x1 - sub.x1;
    return {part, x, call.y + part.y1 - sub.y1};
}

std::string PartKey(const std::string& name, const TRect& part, bool flipH) {
    return name + "|" + std::to_string(part.x1) + "," + std::to_string(part.y1) + "," +
           std::to_string(part.x2) + "," + std::to_string(part.y2) + (flipH ? "|m" : "");
}

// One step of the SDL frame: a blit of picture at (x, y), or a fill with colour.
struct TSdlBlit {
    SDL_Surface* picture;
    int32_t x;
    int32_t y;
    Uint32 colour;
};

// One depth's set-up: our display with the map, the map's drawing calls per camera position
// recorded once, and SDL's pictures and screen for the same calls.
struct TScene {
    TFileSystem files;
    TEntityTable entities;
    std::unique_ptr<TDDrawDisplay> display;
    std::unique_ptr<TFakeWorld> world; // the map's scenery only: no object is spawned
    std::unique_ptr<TLevel> level;
    std::vector<TCamera> cameras;
    std::vector<std::vector<TDrawCall>> calls;    // per camera position
    std::map<std::string, TImage> images;         // the pack's pictures by name
    std::map<std::string, SDL_Surface*> pictures; // by PartKey
    std::vector<std::vector<TSdlBlit>> sdlFrames; // per camera position
    SDL_Surface* sdlScreen = nullptr;
    std::vector<uint8_t> memcpyFrom;
    std::vector<uint8_t> memcpyTo;
    int32_t skippedCalls = 0;

    ~TScene() {
        for (auto& [key, picture] : pictures) {
            SDL_FreeSurface(picture);
        }
        SDL_FreeSurface(sdlScreen);
        level.reset();
        world.reset();
    }
};

std::unique_ptr<TScene> MakeScene(int32_t bpp) {
    auto scene = std::make_unique<TScene>();
    if (!scene->files.AddPack(PACK_PATH)) {
        return nullptr;
    }
    scene->files.AddSearchPath(""); // names are looked up under the prefixes, in the pack too
    scene->display =
        std::make_unique<TDDrawDisplay>(scene->files, "Escena", WIDTH, HEIGHT, bpp, false, true);
    for (const char* list : RESOURCE_LISTS) {
        scene->display->LoadResourceList(list);
    }
    scene->world = std::make_unique<TFakeWorld>(*scene->display, scene->files);
    scene->level = std::make_unique<TLevel>(scene->world->world, scene->entities);
    scene->level->Load(MAP);
    scene->cameras = CameraPositions(*scene->level);

    TRecordingDisplay recorder(scene->files);
    for (const char* list : RESOURCE_LISTS) {
        recorder.LoadResourceList(list);
    }
    {
        TFakeWorld recordingWorld(recorder, scene->files);
        TLevel recorded(recordingWorld.world, scene->entities);
        recorded.Load(MAP);
        for (const TCamera& camera : scene->cameras) {
            recorder.calls.clear();
            recorded.camX = camera.x;
            recorded.camY = camera.y;
            recorded.Draw();
            scene->calls.push_back(recorder.calls);
        }
    }
    const Uint32 screenFormat = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    scene->sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, bpp, screenFormat);
    for (const auto& frame : scene->calls) {
        for (const TDrawCall& call : frame) {
            if (call.kind != TDrawCall::DRAW && call.kind != TDrawCall::DRAW_REGION) {
                continue;
            }
            auto image = scene->images.find(call.surface);
            if (image == scene->images.end()) {
                std::unique_ptr<TStream> stream = scene->files.Open(call.surface.c_str(), "rb");
                image = scene->images.emplace(call.surface, TImage()).first;
                if (!stream || !image->second.Load(*stream)) {
                    continue;
                }
            }
            if (image->second.IsEmpty()) {
                continue;
            }
            const TPlacement placement =
                PlacementOf(call, image->second.GetWidth(), image->second.GetHeight());
            const std::string key = PartKey(call.surface, placement.part, call.flipH);
            if (placement.part.x2 > placement.part.x1 && placement.part.y2 > placement.part.y1 &&
                scene->pictures.count(key) == 0) {
                scene->pictures[key] =
                    SdlSurfaceOf(image->second, placement.part, call.flipH, screenFormat);
            }
        }
    }
    // The SDL side of each position, looked up once: fills and blits in the recorded order.
    for (const auto& frame : scene->calls) {
        std::vector<TSdlBlit>& blits = scene->sdlFrames.emplace_back();
        for (const TDrawCall& call : frame) {
            if (call.kind == TDrawCall::CLEAR) {
                const Uint32 colour =
                    SDL_MapRGB(scene->sdlScreen->format, static_cast<Uint8>(call.colour.r * 255.0f),
                               static_cast<Uint8>(call.colour.g * 255.0f),
                               static_cast<Uint8>(call.colour.b * 255.0f));
                blits.push_back({nullptr, 0, 0, colour});
                continue;
            }
            if ((call.kind != TDrawCall::DRAW && call.kind != TDrawCall::DRAW_REGION) ||
                call.alpha <= 0.5f) {
                ++scene->skippedCalls;
                continue;
            }
            auto image = scene->images.find(call.surface);
            if (image == scene->images.end() || image->second.IsEmpty()) {
                ++scene->skippedCalls;
                continue;
            }
            const TPlacement placement =
                PlacementOf(call, image->second.GetWidth(), image->second.GetHeight());
            auto found = scene->pictures.find(PartKey(call.surface, placement.part, call.flipH));
            if (found != scene->pictures.end()) {
                blits.push_back({found->second, placement.x, placement.y, 0});
            }
        }
    }
    const size_t frameBytes = static_cast<size_t>(WIDTH) * HEIGHT * (bpp / 8);
    scene->memcpyFrom.assign(frameBytes, 0x5A);
    scene->memcpyTo.assign(frameBytes, 0);
    return scene;
}

void DrawOurs(TScene& scene, size_t position) {
    scene.level->camX = scene.cameras[position].x;
    scene.level->camY = scene.cameras[position].y;
    scene.display->beginFrame();
    scene.level->Draw();
    scene.display->endFrame();
}

// The recorded calls of one position, placed as our display places them.
void DrawSdl(TScene& scene, size_t position) {
    for (const TSdlBlit& blit : scene.sdlFrames[position]) {
        if (blit.picture == nullptr) {
            SDL_FillRect(scene.sdlScreen, nullptr, blit.colour);
        } else {
            SDL_Rect target{blit.x, blit.y, 0, 0};
            SDL_BlitSurface(blit.picture, nullptr, scene.sdlScreen, &target);
        }
    }
}

// Mean difference per channel between our frame and SDL's (SDL rounds its blend its own way;
// a large value would mean the two did not draw the same scene).
double FrameDifference(TScene& scene) {
    TImage ours;
    scene.display->readBackBuffer(ours);
    double total = 0;
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            Uint32 pixel = 0;
            const uint8_t* p = static_cast<const uint8_t*>(scene.sdlScreen->pixels) +
                               y * scene.sdlScreen->pitch +
                               x * scene.sdlScreen->format->BytesPerPixel;
            std::memcpy(&pixel, p, scene.sdlScreen->format->BytesPerPixel);
            Uint8 rgb[3];
            SDL_GetRGB(pixel, scene.sdlScreen->format, &rgb[0], &rgb[1], &rgb[2]);
            const uint8_t* o = ours.GetData() + y * ours.GetPitch() + x * 3;
            for (int i = 0; i < 3; ++i) {
                total += std::abs(int{o[i]} - int{rgb[i]});
            }
        }
    }
    return total / (3.0 * WIDTH * HEIGHT);
}

void TutorialFrame(benchmark::State& state) {
    const auto bpp = static_cast<int32_t>(state.range(0));
    std::unique_ptr<TScene> scene;
    try {
        scene = MakeScene(bpp);
    } catch (const TError& error) {
        state.SkipWithError(
            (std::string("the tutorial cannot be drawn: ") + error.GetText()).c_str());
        return;
    }
    if (!scene) {
        state.SkipWithError("the content pack is not built");
        return;
    }
    TDDrawScreen& screen = scene->display->getScreen();
    state.SetLabel(SimdLevelName(screen.getKernels().level));
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    const size_t positions = scene->cameras.size();
    double ours = 0, sdl = 0, copy = 0, perPixel = 0, whole = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < positions; ++i) {
            DrawOurs(*scene, i);
        }
        const auto t1 = Clock::now();
        for (size_t i = 0; i < positions; ++i) {
            DrawSdl(*scene, i);
        }
        const auto t2 = Clock::now();
        for (size_t i = 0; i < positions; ++i) {
            std::memcpy(scene->memcpyTo.data(), scene->memcpyFrom.data(), scene->memcpyTo.size());
            benchmark::DoNotOptimize(scene->memcpyTo.data());
        }
        const auto t3 = Clock::now();
        screen.setAlphaRuns(false);
        for (size_t i = 0; i < positions; ++i) {
            DrawOurs(*scene, i);
        }
        screen.setAlphaRuns(true);
        const auto t4 = Clock::now();
        scene->display->getFrameQueue().setHiding(false);
        for (size_t i = 0; i < positions; ++i) {
            DrawOurs(*scene, i);
        }
        scene->display->getFrameQueue().setHiding(true);
        const auto t5 = Clock::now();
        ours += seconds(t0, t1);
        sdl += seconds(t1, t2);
        copy += seconds(t2, t3);
        perPixel += seconds(t3, t4);
        whole += seconds(t4, t5);
        state.SetIterationTime(seconds(t0, t1) / static_cast<double>(positions));
    }
    state.counters["memcpys"] = ours / copy;
    state.counters["vs_SDL_RLE"] = sdl / ours;
    state.counters["vs_per_pixel"] = perPixel / ours;
    state.counters["vs_whole"] = whole / ours;
    state.counters["frame_us"] = ours / static_cast<double>(state.iterations() * positions) * 1e6;
    // The last position's frames, for the sanity figure.
    DrawOurs(*scene, positions - 1);
    DrawSdl(*scene, positions - 1);
    state.counters["diff_from_SDL"] = FrameDifference(*scene);
    state.counters["calls_not_for_SDL"] = scene->skippedCalls;
}

BENCHMARK(TutorialFrame)
    ->Arg(32)
    ->Arg(16)
    ->ArgName("bpp")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The game program replays the tutorial headless for REPLAY_STEPS steps as fast as it can.
void HeadlessReplay() {
    namespace fs = std::filesystem;
    if (!fs::exists(PACK_PATH) || !fs::exists(VORN_PATH)) {
        std::printf("headless replay: skipped (the pack or the game program is not built)\n");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench_scene_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(PACK_PATH, folder / "Datos.ppk", fs::copy_options::overwrite_existing);
    const std::string command = "cd '" + folder.string() +
                                "' && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" +
                                std::string(VORN_PATH) +
                                "' --no-launcher --render software --map 'Mapas\\Tutorial.txt' "
                                "--steps " +
                                std::to_string(REPLAY_STEPS) + " --fast >/dev/null 2>&1";
    // The first run of a fresh folder writes the configuration (and measures the processor
    // for it, a second of busy waiting); the second run is the one timed.
    int result = std::system(command.c_str());
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto start = std::chrono::steady_clock::now();
    result = result == 0 ? std::system(command.c_str()) : result;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    fs::remove_all(folder);
    auto cpu = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double busy = cpu(after) - cpu(before);
    const double played = REPLAY_STEPS * STEP_SECONDS;
    std::printf("headless replay: %d steps (%.0f s of play)%s in %.2f s wall, %.2f s of processor: "
                "%.1f times real time (%.1f by processor time)\n",
                REPLAY_STEPS, played, result == 0 ? "" : " [the program failed]", wall, busy,
                played / wall, played / busy);
}

} // namespace

int main(int argc, char** argv) {
    // Our display opens a window: SDL's dummy driver keeps it off the screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HeadlessReplay();
    return 0;
}

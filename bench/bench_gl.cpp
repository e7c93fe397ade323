// Frames per second of the OpenGL display on the reference scene's pictures with 500 sprites,
// as a ratio against render mode Software drawing the same frames in the same run. For the
// record only: under Xvfb, Mesa's llvmpipe renders on the processor too.
#include "engine/display/display_factory.h"
#include "engine/res/file_system.h"
#include "reference_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Sprites drawn each frame; index i % 4 picks one of the four pictures after the background, so
// each of them is drawn 125 times.
constexpr int32_t SPRITES = 500;

// One display with the scene's pictures loaded once and held.
class SceneDisplay {
public:
    // Builds a 640 x 480, 32-bit display in the given mode and loads the five pictures; the first
    // one that fails to load throws, naming it.
    SceneDisplay(TFileSystem& files, RenderMode mode)
        : display(createDisplay(files, "Vorn bench", 640, 480, 32, false, mode)) {
        // Order matters: index 0 is the background that Frame draws whole, and indexes 1 to 4 are
        // the sprites.
        for (const char* name : {"Escena\\Fondo.png", "Escena\\Caja.png", "Escena\\Bola.png",
                                 "Escena\\Humo.png", "Escena\\Flecha.png"}) {
            TSurface* surface = display->loadSurface(name);
            if (surface == nullptr) {
                throw std::runtime_error(std::string("cannot load ") + name);
            }
            // Each kept picture holds one reference taken here, which the destructor gives back.
            surface->addRef();
            pictures.push_back(surface);
        }
    }
    // The body runs before the display member is destroyed, so every picture is released while its
    // display still exists.
    ~SceneDisplay() {
        for (TSurface* surface : pictures) {
            surface->release();
        }
    }

    // The background, 500 sprites (plain, mirrored, half transparent, turned), rectangles and
    // lines, presented.
    bool Frame() {
        // A refused frame draws nothing and leaves the frame counter alone; the benchmark turns
        // false into an error.
        if (!display->beginFrame()) {
            return false;
        }
        display->clear({0.2f, 0.3f, 0.5f, 1.0f});
        pictures[0]->draw(0, 0, false, false, 1.0f);
        for (int32_t i = 0; i < SPRITES; ++i) {
            TSurface& sprite = *pictures[1 + i % 4];
            // x runs from -20 to 599 and moves 3 pixels a frame, wrapping at 620; for i = 3 on
            // frame 0, 291 % 620 - 20 = 271.
            const int32_t x = (i * 97 + frame * 3) % 620 - 20;
            // y stays fixed per sprite, from -10 to 449; i = 3 gives 171 - 10 = 161.
            const int32_t y = (i * 57) % 460 - 10;
            // Every tenth sprite (i = 9, 19, ...), 50 per frame, is drawn rotated through a
            // transform.
            if (i % 10 == 9) {
                TTransform transform;
                const float angle = static_cast<float>(i + frame) * 0.05f;
                // Rows 0 and 1 hold the rotation by angle, and row 2 places the sprite at (x, y);
                // the angle grows 0.05 radians per frame.
                transform.matrix[0][0] = std::cos(angle);
                transform.matrix[0][1] = std::sin(angle);
                transform.matrix[1][0] = -std::sin(angle);
                transform.matrix[1][1] = std::cos(angle);
                transform.matrix[2][0] = static_cast<float>(x);
                transform.matrix[2][1] = static_cast<float>(y);
                sprite.drawTransformed(transform);
            } else {
                // Every third index sets the first flag and every fifth is drawn at half opacity,
                // so i = 15 gets both.
                sprite.draw(x, y, i % 3 == 0, false, i % 5 == 0 ? 0.5f : 1.0f);
            }
        }
        display->fillRect(20, 300, 200, 380, {1.0f, 0.0f, 0.0f, 0.5f});
        display->fillRect(320, 300, 360, 340, {0.0f, 1.0f, 0.0f, 1.0f});
        display->drawLine(0, 470, 639, 250, {1.0f, 1.0f, 0.0f, 1.0f});
        display->drawLine(420, 460, 620, 460, {1.0f, 1.0f, 1.0f, 1.0f});
        display->endFrame();
        display->present();
        ++frame;
        return true;
    }

private:
    std::unique_ptr<TDisplay> display;
    std::vector<TSurface*> pictures;
    int32_t frame = 0;
};

// Frames of both displays alternate, so that both see the same machine; the reported time is
// OpenGL's, "ratio" is OpenGL's frame time over Software's.
void BM_Scene500SpritesOpenGLvsSoftware(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("OpenGL needs an X server: set DISPLAY (Xvfb will do)");
        return;
    }
    // A folder per process id, so runs at the same time do not share pictures.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorn_bench_gl_" + std::to_string(getpid()));
    WriteReferenceSceneImages(folder.string());
    TFileSystem files;
    files.AddSearchPath((folder.string() + "/").c_str());
    {
        // Both displays live in this block so that they and their pictures are gone before the
        // folder is removed.
        SceneDisplay opengl(files, RENDER_OPENGL);
        SceneDisplay software(files, RENDER_SOFTWARE);
        using Clock = std::chrono::steady_clock;
        double openglSeconds = 0;
        double softwareSeconds = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            const bool drawn = opengl.Frame();
            const auto middle = Clock::now();
            const bool referenceDrawn = software.Frame();
            const auto end = Clock::now();
            if (!drawn || !referenceDrawn) {
                state.SkipWithError("a display refused a frame");
                break;
            }
            const double openglTime = std::chrono::duration<double>(middle - start).count();
            openglSeconds += openglTime;
            softwareSeconds += std::chrono::duration<double>(end - middle).count();
            // Only OpenGL's time is reported, since the registration asks for manual time;
            // Software's goes only into the counters.
            state.SetIterationTime(openglTime);
        }
        // Guards the divisions when no frame was timed, for instance after a refusal on the first
        // iteration.
        if (openglSeconds > 0 && softwareSeconds > 0) {
            const auto frames = static_cast<double>(state.iterations());
            state.counters["opengl_fps"] = frames / openglSeconds;
            state.counters["software_fps"] = frames / softwareSeconds;
            // Above 1 means OpenGL is slower: 100 frames in 0.4 s against 0.2 s give 250 and 500
            // fps and a ratio of 2.
            state.counters["ratio"] = openglSeconds / softwareSeconds;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Scene500SpritesOpenGLvsSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

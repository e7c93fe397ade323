// The program's run: the engine objects in their order, the launcher, the game and its loop,
// the settings saved, and everything torn down again in reverse.
#include "app/program.h"

#include "app/game.h"
#include "app/globals.h"
#include "app/launcher.h"
#include "app/monkey.h"
#include "app/replay.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/display/d3d/d3d_probe.h"
#include "engine/display/display.h"
#include "engine/display/display_factory.h"
#include "engine/display/frame_loop.h"
#include "engine/display/window_display.h"
#include "engine/platform/desktop.h"
#include "engine/platform/game_folders.h"
#include "engine/platform/game_settings.h"
#include "engine/platform/probes.h"
#include "engine/platform/window.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "game/world/player.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* TITLE = "Vorn's Vidazuvad";
constexpr int32_t ICON_ID = 131;
constexpr uint32_t DEFAULT_SEED = 1;

void ApplyDisplayOptions(const TProgramOptions& options, TConfig& config) {
    if (options.render) {
        config.render = *options.render;
    }
    if (options.bpp) {
        config.bpp = *options.bpp;
    }
    if (options.fullScreen) {
        config.fullScreen = *options.fullScreen;
    }
    if (options.verticalSync) {
        config.verticalSync = *options.verticalSync;
    }
}

// What a run needs besides the globals: the replay taps, the steps counted, the frames wanted.
class TRunControl {
public:
    explicit TRunControl(const TProgramOptions& runOptions)
        : options(runOptions), written(runOptions.dumps.size(), false) {}

    // The seed and map a run starts with: the options', else the replay's, else the defaults.
    void Prepare() {
        seed = options.seed.value_or(DEFAULT_SEED);
        map = options.map;
        if (!options.replay.empty()) {
            player = std::make_unique<TReplayPlayer>(TReplay::Load(options.replay.c_str()));
            seed = options.seed.value_or(player->GetReplay().seed);
            if (map.empty()) {
                map = player->GetReplay().map;
            }
        }
        if (!options.record.empty()) {
            recorder = std::make_unique<TReplayRecorder>(options.record.c_str(), seed, map);
        }
        if (options.monkey) {
            monkey = std::make_unique<TMonkey>(*options.monkey);
        }
    }

    // The monkey's keyboard and pad, or none: the platform's own.
    TInputDevices MakeDevices() {
        return monkey != nullptr ? monkey->MakeDevices() : TInputDevices{};
    }

    void Attach(TGame& game) {
        if (player != nullptr) {
            game.SetControlTap(player.get());
        } else if (recorder != nullptr) {
            game.SetControlTap(recorder.get());
        }
    }

    // One game step, unless the run has had all the steps it was given. At the end the quit
    // waits for the frames still to be written.
    void Step(TGame& game, float dt) {
        if (Done()) {
            return;
        }
        if (monkey != nullptr) {
            monkey->Step(*gDisplay);
        }
        game.Update(dt);
        ++stepsRun;
        if (options.traceEvery > 0 && stepsRun % options.traceEvery == 0) {
            std::printf("step %" PRId64 ": %s\n", stepsRun, game.StateLine().c_str());
        }
        if (Done()) {
            ending = true;
            QuitWhenWritten(game);
        }
    }

    // Each wanted frame is the first one drawn once its step has run.
    void AfterDraw(TGame& game) {
        for (size_t i = 0; i < options.dumps.size(); ++i) {
            const TFrameDump& dump = options.dumps[i];
            if (written[i] || stepsRun < dump.step) {
                continue;
            }
            written[i] = true;
            TImage frame;
            if (!gDisplay->readDrawnFrame(frame) || !frame.Save(dump.file.c_str())) {
                std::fprintf(stderr, "vorn: could not write the frame %s\n", dump.file.c_str());
            }
        }
        if (ending) {
            QuitWhenWritten(game);
        }
    }

    // Frames of steps the run never reaches are given up with a word; the others wait for the
    // frame drawn after the last step.
    void QuitWhenWritten(TGame& game) {
        for (size_t i = 0; i < written.size(); ++i) {
            if (!written[i] && options.dumps[i].step > stepsRun) {
                std::fprintf(stderr, "vorn: the run ended before step %" PRId64 ", no frame %s\n",
                             options.dumps[i].step, options.dumps[i].file.c_str());
                written[i] = true;
            }
            if (!written[i]) {
                return;
            }
        }
        // As the window's close box would.
        gDisplay->setCloseRequested(true);
        game.RequestQuit();
    }

    bool CloseRecording() { return recorder == nullptr || recorder->Close(); }

    uint32_t seed = DEFAULT_SEED;
    std::string map;

private:
    bool Done() const {
        if (options.steps >= 0 && stepsRun >= options.steps) {
            return true;
        }
        // A replay ends the run where the recording ended, unless a step count says otherwise.
        return options.steps < 0 && player != nullptr && player->Finished();
    }

    const TProgramOptions& options;
    std::unique_ptr<TReplayPlayer> player;
    std::unique_ptr<TReplayRecorder> recorder;
    std::unique_ptr<TMonkey> monkey;
    int64_t stepsRun = 0;
    std::vector<bool> written; // per wanted frame
    bool ending = false;
};

// A file named on the command line, as it was meant from the folder the program started in.
void MakeAbsolute(std::string& path) {
    if (path.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) {
        path = absolute.string();
    }
}

// Installed, the game keeps the player's files in the XDG folders. The users file and the
// screenshots are written by their plain names, so the user folder becomes the working folder;
// the files named on the command line are first made absolute so that they keep their meaning.
// Answers the folder of the settings files ("" for the working folder).
std::string SettleFolders(TProgramOptions& options) {
    TGameFolders folders = ChooseGameFolders(CurrentFolderSetting());
    if (folders.portable) {
        return {};
    }
    std::string failed;
    if (!CreateGameFolders(folders, failed)) {
        std::fprintf(stderr,
                     "vorn: could not create the folder %s; settings and scores stay in "
                     "the working folder\n",
                     failed.c_str());
        folders.config.clear();
        folders.user.clear();
    }
    MakeAbsolute(options.record);
    MakeAbsolute(options.replay);
    MakeAbsolute(options.overviewFile);
    for (TFrameDump& dump : options.dumps) {
        MakeAbsolute(dump.file);
    }
    gFiles->SetDataFolder(folders.data);
    gConfig.fileName = (folders.config + "system.cfg").c_str();
    if (!folders.user.empty() && ::chdir(folders.user.c_str()) != 0) {
        std::fprintf(stderr, "vorn: could not enter the folder %s\n", folders.user.c_str());
    }
    return folders.config;
}

// An overview is drawn by the software display off screen, in silence, and leaves the player's
// settings as they were.
void PrepareOverview(TProgramOptions& options) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    options.launcher = false;
    options.render = RENDER_SOFTWARE;
    options.fullScreen = false;
}

// Everything between the file system and the shutdown.
void RunGame(TProgramOptions& options, const TLauncherRun& launcher, TRunControl& run) {
    const bool overview = !options.overviewMap.empty();
    if (overview) {
        PrepareOverview(options);
    }
    if (options.monkey) {
        // A monkey plays as fast as it can and never stops at the launcher.
        options.fast = true;
        options.launcher = false;
    }
    const std::string settingsFile = SettleFolders(options) + GAME_SETTINGS_FILE;
    const TGameSettings gameSettings = TGameSettings::Load(settingsFile);
    gameSettings.Apply();
    TSystemClock clock;
    TPlatformProbes probes(clock);
    InstallDirect3DProbe(probes);
    gConfig.Load(*gFiles, probes);
    ApplyDisplayOptions(options, gConfig);
    if (options.launcher) {
        const bool play = launcher ? launcher(gConfig, probes) : RunLauncher(gConfig, probes);
        if (!play) {
            return;
        }
    }

    // The windowed software modes draw in the desktop's own pixel format. A desktop whose mode
    // cannot be read (depth 0) is not held against the player.
    int32_t depth = 0;
    getDesktopMode(nullptr, nullptr, &depth);
    if ((gConfig.render == RENDER_DDRAW || gConfig.render == RENDER_SOFTWARE) && depth > 0 &&
        depth != 16 && depth != 32) {
        ShowMessageBox("The game can't run on a window with the current desktop color depth.",
                       TITLE);
        gConfig.fullScreen = true;
    }

    // A player's window opens at a comfortable size; runs driven by a script keep the picture's
    // own size, so that their frames read back pixel for pixel.
    const bool scripted = options.fast || options.steps >= 0 || !options.dumps.empty() ||
                          !options.replay.empty() || overview;
    TPlatformWindow::SetOpensComfortable(!scripted, gameSettings.window);
    run.Prepare();
    gDisplay = createDisplay(*gFiles, TITLE, 640, 480, gConfig.bpp, gConfig.fullScreen,
                             gConfig.render, run.MakeDevices())
                   .release();
    if (gDisplay == nullptr) {
        throw TError(ERR_DEVICE, "Unknown render mode");
    }
    gDisplay->setIcon(ICON_ID);
    gDisplay->verticalSync = gConfig.verticalSync;
    gDisplay->showCursor(!gDisplay->isFullScreen());
    gSound = overview ? new TSilentSoundSystem() : gDisplay->createSoundSystem().release();

    gGame = new TGame(*gFiles, *gDisplay, *gSound);
    if (overview) {
        std::string error;
        if (!gGame->WriteOverview(options.overviewMap.c_str(), options.overviewFile.c_str(),
                                  error)) {
            throw TError(ERR_BAD_DATA, error.c_str());
        }
        return;
    }
    gGame->SeedRandom(run.seed);
    run.Attach(*gGame);
    if (!run.map.empty()) {
        gGame->StartAtMap(run.map.c_str());
    }

    TFrameLoopSettings settings;
    settings.configuredFullScreen = &gConfig.fullScreen;
    settings.debugMode = &gDebugMode;
    settings.oneStepPerPass = options.fast;
    RunFrameLoop(
        *gDisplay, gDisplay->getClock(), [&](float dt) { run.Step(*gGame, dt); },
        [&] {
            gGame->Draw();
            run.AfterDraw(*gGame);
        },
        settings);

    if (options.digest) {
        std::printf("digest: %016" PRIx64 "\n", gGame->StateDigest());
        std::fflush(stdout);
    }
    gConfig.fullScreen = gDisplay->isFullScreen();
    gConfig.Save();
    // Written with system.cfg, so that a player finds the keys to change beside it, and again
    // when the options pages or a player's window changed them.
    TGameSettings endSettings = gameSettings;
    endSettings.keys = GetKeyBindings(); // as the controls page left them
    endSettings.scaling = GetPictureScaling();
    auto* windowDisplay = dynamic_cast<TWindowDisplay*>(gDisplay);
    if (!scripted && windowDisplay != nullptr && !gDisplay->isFullScreen()) {
        endSettings.window = windowDisplay->getWindow().GetWindowSize();
    }
    std::error_code error;
    if ((!std::filesystem::exists(settingsFile, error) || !(endSettings == gameSettings)) &&
        !endSettings.Save(settingsFile)) {
        std::fprintf(stderr, "vorn: could not write %s\n", settingsFile.c_str());
    }
}

void ShutDown() {
    delete gGame;
    gGame = nullptr;
    delete gSound;
    gSound = nullptr;
    delete gDisplay;
    gDisplay = nullptr;
    delete gFiles;
    gFiles = nullptr;
}

} // namespace

int RunProgram(const TProgramOptions& givenOptions, const TLauncherRun& launcher) {
    int status = 0;
    TProgramOptions options = givenOptions;
    TRunControl run(options);
    try {
        gFiles = new TFileSystem();
        gFiles->AddSearchPath("");
        RunGame(options, launcher, run);
    } catch (const TErrorGramatico& error) {
        // The box keeps its text; the terminal gets where the fault is.
        std::fprintf(stderr, "vorn: script error: %s (line %d, column %d)\n", error.GetText(),
                     static_cast<int>(error.GetLine()), static_cast<int>(error.GetColumn()));
        ShowMessageBox(error.GetText(), "Error");
        status = 1;
    } catch (const TError& error) {
        ShowMessageBox(error.GetText(), "Error");
        status = 1;
    } catch (const std::exception& error) {
        const std::string text = std::string("Unhandled error: ") + error.what();
        std::fprintf(stderr, "vorn: %s\n", text.c_str());
        ShowMessageBox(text.c_str(), "Error");
        status = 1;
    } catch (...) {
        ShowMessageBox("Unhandled error", "Error");
        status = 1;
    }
    ShutDown();
    if (!run.CloseRecording()) {
        ShowMessageBox("The replay could not be written.", "Error");
        status = 1;
    }
    return status;
}

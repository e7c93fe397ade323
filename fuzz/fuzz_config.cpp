// Fuzzing the configuration file: arbitrary bytes as system.cfg, loaded, saved and loaded again.
#include "engine/res/config.h"
#include "engine/res/file_system.h"

#include "fuzz_scratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr char ERROR_HEADER[] = "Error in System.cfg (main configuration file)";

// A machine whose detection always ends in the same settings, counting what it is asked.
class FakePlatform : public TConfigPlatform {
public:
    int32_t GetDesktopBpp() override { return 32; }
    int32_t GetVideoMemoryMB() override { return 4; }
    int32_t GetCpuMHz() override { return 1000; }
    Direct3DSupport ProbeDirect3D() override {
        ++probes;
        return {false, false, false, true};
    }
    void ShowMessage(const char* text, const char* caption) override {
        ++messages;
        Check(std::strcmp(caption, "Error") == 0);
        Check(std::strncmp(text, ERROR_HEADER, sizeof ERROR_HEADER - 1) == 0);
    }

    int probes = 0;
    int messages = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchDir scratch("config");
    const std::string fileName = scratch.Write("system.cfg", data, size);

    TFileSystem files;
    files.AddSearchPath("");
    FakePlatform platform;
    TConfig config;
    config.fileName = fileName.c_str();
    config.Load(files, platform);
    // A file read whole is never followed by detection; a faulty one gives one box, then it.
    Check(platform.messages <= 1);
    Check(platform.probes == platform.messages);
    Check(config.render >= 0 && config.render <= 3);
    if (platform.messages == 1) {
        Check(config.render == 1 && config.bpp == 16 && config.fullScreen);
    }

    // What is saved loads back unchanged and without complaint.
    config.Save();
    FakePlatform again;
    TConfig reread;
    reread.fileName = fileName.c_str();
    reread.render = 0;
    reread.bpp = 0;
    reread.fullScreen = !config.fullScreen;
    reread.verticalSync = !config.verticalSync;
    reread.Load(files, again);
    Check(again.messages == 0 && again.probes == 0);
    Check(reread.render == config.render && reread.bpp == config.bpp &&
          reread.fullScreen == config.fullScreen && reread.verticalSync == config.verticalSync);
    return 0;
}

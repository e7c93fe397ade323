// The scratch world of the animation and font tests: files in a temporary working directory,
// read through the file system into a recording display whose surfaces count the mirrored
// copies asked of them.
#pragma once

#include "fixtures.h"
#include "recording_display.h"

#include "engine/res/file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

class TMirrorCountingDisplay : public TRecordingDisplay {
public:
    using TRecordingDisplay::TRecordingDisplay;

    TSurface* createSurface(const char* name, const TImage& image) override;

    std::map<std::string, int32_t> mirrorsPrepared; // by surface name
};

class DrawingTest : public testing::Test {
protected:
    DrawingTest();

    // A TGA picture; relative uses slashes.
    void WriteImage(const std::string& relative, int32_t width, int32_t height);
    void WriteText(const std::string& relative, const std::string& text);

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    std::unique_ptr<TMirrorCountingDisplay> display;
};

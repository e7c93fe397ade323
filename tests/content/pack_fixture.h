// The built pack opened as the game opens it, with a display that makes surfaces of the
// pictures: the fixture of the tests that check the content the game ships.
#pragma once

#include "engine/res/file_system.h"
#include "engine/res/stream.h"
#include "fixtures.h"
#include "recording_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PackTest : public testing::Test {
protected:
    PackTest();

    // Fails the test when the picture is missing, empty or cannot be read.
    void ExpectImage(const char* name);

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
};

// The whole stream.
std::string ReadAll(TStream& stream);

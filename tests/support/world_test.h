// TWorldTest: a level over a scratch folder and a recording display, driven by the fake world.
// A test writes the pictures and animation sets it needs below dir (they are read when first
// asked for), registers its keywords in table and puts its objects into the level's layers.
#pragma once

#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"

#include "engine/res/file_system.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"

#include <gtest/gtest.h>

#include <memory>

class TWorldTest : public ::testing::Test {
protected:
    TWorldTest();
    // The level's objects go before the world that lent them their pictures and sounds.
    ~TWorldTest() override;

    TempDir dir;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
    std::unique_ptr<TFakeWorld> fake;
    TEntityTable table;
    std::unique_ptr<TLevel> level;
};

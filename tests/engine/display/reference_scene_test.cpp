#include "reference_scene.h"

#include "engine/res/file_system.h"
#include "fixtures.h"
#include "recording_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The scene is the common ground of the backends' picture tests: it must load every picture
// through the file system and exercise each kind of drawing call.
TEST(ReferenceScene, LoadsItsPicturesAndUsesEveryKindOfCall) {
    TempDir dir;
    WriteReferenceSceneImages(dir.Path());
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    TRecordingDisplay display(files);
    ASSERT_TRUE(DrawReferenceScene(display));

    for (TDrawCall::Kind kind : {TDrawCall::DRAW, TDrawCall::DRAW_REGION,
                                 TDrawCall::DRAW_TRANSFORMED, TDrawCall::DRAW_REGION_TRANSFORMED,
                                 TDrawCall::CLEAR, TDrawCall::FILL_RECT, TDrawCall::LINE}) {
        EXPECT_GT(display.count(kind), 0) << static_cast<int>(kind);
    }
    // Every picture was let go again.
    EXPECT_EQ(display.findSurface("Escena\\Fondo.png"), nullptr);
    if (const char* out = std::getenv("VORN_SCENE_PNG")) {
        display.saveScreenshot(out);
    }
}

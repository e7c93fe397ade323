// The level of the world tests, over the fake world.
#include "world_test.h"

TWorldTest::TWorldTest() {
    files.AddSearchPath((dir.Path() + "/").c_str());
    display = std::make_unique<TRecordingDisplay>(files);
    fake = std::make_unique<TFakeWorld>(*display, files);
    level = std::make_unique<TLevel>(fake->world, table);
    fake->level = level.get();
}

TWorldTest::~TWorldTest() {
    level.reset();
    fake.reset();
}

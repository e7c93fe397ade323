#include "fixtures.h"
#include "recording_display.h"

#include "engine/display/frame_loop.h"
#include "engine/res/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Answers the scheduled tick counts in turn, one per pass of the loop, then moves on by 10 ms per
// read. The first one is the start: the loop's timer reads it when made and again when reset.
class ScheduledClock : public TClock {
public:
    explicit ScheduledClock(std::vector<uint32_t> schedule) : ticks(std::move(schedule)) {}

    uint32_t GetTicks() override {
        if (!started) {
            started = true; // the start is read twice
            return last = ticks.front();
        }
        if (next < ticks.size()) {
            last = ticks[next++];
        } else {
            last += 10;
        }
        return last;
    }
    void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }

    std::vector<uint32_t> sleeps;

private:
    std::vector<uint32_t> ticks;
    bool started = false;
    size_t next = 0;
    uint32_t last = 0;
};

struct LoopResult {
    std::vector<int> stepsPerDraw; // game steps run before each drawn frame
    int totalSteps = 0;
};

// Runs the loop on display until maxDraws frames were drawn (or a runaway guard trips).
LoopResult RunLoop(TRecordingDisplay& display, ScheduledClock& clock, size_t maxDraws,
                   const TFrameLoopSettings& settings = {}) {
    LoopResult result;
    int stepsSinceDraw = 0;
    auto script = display.onUpdate;
    display.onUpdate = [script](TRecordingDisplay& d) {
        if (script) {
            script(d);
        }
        if (d.updates > 5000) {
            d.requestQuit();
        }
    };
    RunFrameLoop(
        display, clock,
        [&](float dt) {
            EXPECT_EQ(dt, 0.01f);
            ++stepsSinceDraw;
            ++result.totalSteps;
        },
        [&] {
            result.stepsPerDraw.push_back(stepsSinceDraw);
            stepsSinceDraw = 0;
            if (result.stepsPerDraw.size() == maxDraws) {
                display.requestQuit();
            }
        },
        settings);
    return result;
}

class FrameLoopTest : public testing::Test {
protected:
    TFakeClock displayClock;
    TFileSystem files;
    TRecordingDisplay display{files, &displayClock};
};

} // namespace

TEST_F(FrameLoopTest, StallRunsAtMostSevenStepsBeforeTheNextFrame) {
    ScheduledClock clock({0, 10, 20, 30, 40, 240, 250});
    LoopResult result = RunLoop(display, clock, 6);
    EXPECT_EQ(result.stepsPerDraw, (std::vector<int>{1, 1, 1, 1, 7, 1}));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FrameLoopTest, LongStallsAreClampedAndShortFramesCarryTheirRemainder) {
    struct Case {
        std::vector<uint32_t> ticks;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{0, 5000}, {7}},   // a five-second stall is still seven steps
        {{0, 35}, {4}},     // 0.035 s: three and a half steps round up to four
        {{0, 35, 40}, {4}}, // ... so the next 5 ms are already paid for
        {{0, 35, 40, 55}, {4, 2}},
        {{0, 25, 50, 75, 100}, {3, 2, 3, 2}}, // 2.5 steps a frame: 100 steps a second
    };
    for (const Case& c : cases) {
        TFakeClock clock2;
        TFileSystem files2;
        TRecordingDisplay fresh(files2, &clock2);
        ScheduledClock clock(c.ticks);
        LoopResult result = RunLoop(fresh, clock, c.steps.size());
        EXPECT_EQ(result.stepsPerDraw, c.steps) << c.ticks.back();
    }
}

TEST_F(FrameLoopTest, NoTimePassingSleepsTheRestOfTheStepAndDrawsNothing) {
    ScheduledClock clock({0, 15, 15, 25});
    LoopResult result = RunLoop(display, clock, 2);
    // 0.015 s ran two steps, 0.005 s ahead: the next pass sleeps that (truncated) and does not
    // draw; the pass after runs one step and draws.
    EXPECT_EQ(result.stepsPerDraw, (std::vector<int>{2, 1}));
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_GE(clock.sleeps[0], 4u);
    EXPECT_LE(clock.sleeps[0], 5u);
    EXPECT_EQ(display.count(TDrawCall::PRESENT), 2);
}

TEST_F(FrameLoopTest, InactiveWindowRunsNoStepAndDrawsNothing) {
    display.setActive(false);
    display.onUpdate = [](TRecordingDisplay& d) {
        if (d.updates == 3) {
            d.setActive(true);
        }
    };
    ScheduledClock clock({0, 10, 20, 30, 40});
    LoopResult result = RunLoop(display, clock, 1);
    EXPECT_EQ(display.waits, 3);
    // The time spent inactive is not made up: one step of 0.01 s, then the frame.
    EXPECT_EQ(result.stepsPerDraw, (std::vector<int>{1}));
    EXPECT_EQ(display.count(TDrawCall::BEGIN_FRAME), 1);
}

TEST_F(FrameLoopTest, NothingIsDrawnWhenTheFrameCannotBegin) {
    display.frameReady = false;
    display.onUpdate = [](TRecordingDisplay& d) {
        if (d.updates == 4) {
            d.requestQuit();
        }
    };
    ScheduledClock clock({0, 10, 20, 30, 40, 50});
    LoopResult result = RunLoop(display, clock, 100);
    EXPECT_TRUE(result.stepsPerDraw.empty());
    EXPECT_EQ(display.count(TDrawCall::BEGIN_FRAME), 4);
    EXPECT_EQ(display.count(TDrawCall::PRESENT), 0);
}

TEST_F(FrameLoopTest, QuitEndsTheLoopBeforeDrawing) {
    ScheduledClock clock({0, 10, 20, 30});
    display.onUpdate = [](TRecordingDisplay& d) {
        if (d.updates == 2) {
            d.requestQuit();
        }
    };
    LoopResult result = RunLoop(display, clock, 100);
    // The update that sees the quit answers false; that pass draws nothing.
    EXPECT_EQ(result.stepsPerDraw, (std::vector<int>{1, 1}));
    EXPECT_EQ(result.totalSteps, 3);
}

TEST_F(FrameLoopTest, AltReturnTogglesFullScreenOncePerPress) {
    struct Case {
        int32_t modifier; // -1: none
        int32_t toggles;
    };
    const Case cases[] = {
        {KEY_LMENU, 1}, {KEY_RMENU, 1}, {-1, 0}, {KEY_LCONTROL, 0}, {KEY_LSHIFT, 0}};
    for (const Case& c : cases) {
        TFakeClock clock2;
        TFileSystem files2;
        TRecordingDisplay held(files2, &clock2);
        held.setKey(KEY_RETURN, true);
        if (c.modifier >= 0) {
            held.setKey(c.modifier, true);
        }
        bool configured = false;
        TFrameLoopSettings settings;
        settings.configuredFullScreen = &configured;
        ScheduledClock clock({0});
        int draws = 0;
        RunFrameLoop(
            held, clock, [](float) {},
            [&] {
                if (++draws == 8) {
                    held.requestQuit();
                }
            },
            settings);
        EXPECT_EQ(held.count(TDrawCall::SET_FULL_SCREEN), c.toggles) << c.modifier;
        EXPECT_EQ(held.isFullScreen(), c.toggles == 1) << c.modifier;
        EXPECT_EQ(configured, c.toggles == 1) << c.modifier;
    }
}

TEST_F(FrameLoopTest, SwitchingBackShowsTheCursorAsItWasOverTheWindow) {
    // Alt stays down; Return goes down, up, and down again.
    display.setKey(KEY_LMENU, true);
    display.onUpdate = [](TRecordingDisplay& d) {
        d.setKey(KEY_RETURN, d.updates < 3 || d.updates >= 5);
    };
    bool configured = false;
    TFrameLoopSettings settings;
    settings.configuredFullScreen = &configured;
    ScheduledClock clock({0});
    RunLoop(display, clock, 10, settings);
    std::vector<TDrawCall> switches = display.callsOf(TDrawCall::SET_FULL_SCREEN);
    std::vector<TDrawCall> cursor = display.callsOf(TDrawCall::SHOW_CURSOR);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0].flag);
    EXPECT_FALSE(switches[1].flag);
    ASSERT_EQ(cursor.size(), 2u);
    EXPECT_FALSE(cursor[0].flag); // full screen hides it
    EXPECT_TRUE(cursor[1].flag);  // back in the window: the mouse was inside
    EXPECT_FALSE(configured);
    EXPECT_FALSE(display.isFullScreen());
}

TEST_F(FrameLoopTest, ScreenshotKeyWorksOnlyInDebugMode) {
    for (bool debug : {false, true}) {
        TempDir dir;
        WorkingDirectory cwd(dir.Path());
        TFakeClock clock2;
        TFileSystem files2;
        TRecordingDisplay shots(files2, &clock2);
        shots.setKey(KeyCodeOfLetter('X'), true);
        TFrameLoopSettings settings;
        settings.debugMode = &debug;
        ScheduledClock clock({0});
        int draws = 0;
        RunFrameLoop(
            shots, clock, [](float) {},
            [&] {
                if (++draws == 5) {
                    shots.requestQuit();
                }
            },
            settings);
        EXPECT_EQ(shots.count(TDrawCall::SCREENSHOT), debug ? 1 : 0); // held: one shot only
        EXPECT_EQ(std::filesystem::exists(dir.Path() + "/Foto000.png"), debug);
    }
}

TEST_F(FrameLoopTest, AutomationRunsOneStepPerPassWithoutSleeping) {
    ScheduledClock clock({0, 0, 0, 500, 500, 501});
    TFrameLoopSettings settings;
    settings.oneStepPerPass = true;
    LoopResult result = RunLoop(display, clock, 6, settings);
    EXPECT_EQ(result.stepsPerDraw, (std::vector<int>(6, 1)));
    EXPECT_TRUE(clock.sleeps.empty());
}

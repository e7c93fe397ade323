#include "engine/platform/probes.h"

#include <gtest/gtest.h>

namespace {

// Each read moves the clock on by one millisecond, so a "second" passes in a thousand reads.
class CountingClock : public TClock {
public:
    uint32_t GetTicks() override {
        ++reads;
        return now++;
    }
    void Sleep(uint32_t milliseconds) override { now += milliseconds; }

    uint32_t now = 0xFFFFFF00u; // wraps during the measurement
    int reads = 0;
};

} // namespace

TEST(Probes, CpuClockIsMeasuredOverOneSecondOnceAndRemembered) {
    CountingClock clock;
    TPlatformProbes probes(clock);
    int32_t first = probes.GetCpuMHz();
    int readsAfterFirst = clock.reads;
    EXPECT_GE(readsAfterFirst, 1001); // the edge, then a thousand milliseconds
    EXPECT_LT(readsAfterFirst, 1010);
    EXPECT_EQ(probes.GetCpuMHz(), first);
    EXPECT_EQ(clock.reads, readsAfterFirst);
#if defined(__x86_64__)
    EXPECT_GE(first, 0);
#endif
}

TEST(Probes, VideoMemoryWithoutAGlContextIsUnknownAndRemembered) {
    CountingClock clock;
    TPlatformProbes probes(clock);
    EXPECT_EQ(probes.GetVideoMemoryMB(), -1); // the dummy driver makes no GL context
    EXPECT_EQ(probes.GetVideoMemoryMB(), -1);
}

TEST(Probes, NoDirect3DDeviceUntilABackendProvidesOne) {
    CountingClock clock;
    TPlatformProbes probes(clock);
    TConfigPlatform::Direct3DSupport support = probes.ProbeDirect3D();
    EXPECT_FALSE(support.d3d32);
    EXPECT_FALSE(support.d3d16);
    EXPECT_TRUE(support.mode32); // the desktop holds 640 x 480, scaled, at either depth
    EXPECT_TRUE(support.mode16);
    EXPECT_EQ(probes.GetDesktopBpp(), 32);

    probes.SetDeviceProbe([](TConfigPlatform::Direct3DSupport& s) { s.d3d32 = true; });
    support = probes.ProbeDirect3D();
    EXPECT_TRUE(support.d3d32);
    EXPECT_FALSE(support.d3d16);
}

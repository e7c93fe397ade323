// TPlatformProbes: the machine measurements that the configuration's detection asks for.
#pragma once

#include "engine/platform/clock.h"
#include "engine/res/config.h"

#include <functional>

// Processor clock in MHz: time-stamp ticks over one second of the clock, counted from a tick
// edge. -1 where the processor has no time-stamp counter.
int32_t MeasureCpuMHz(TClock& clock);
// Total video memory in whole megabytes from an OpenGL query, or -1 when no context can be made
// or the driver does not tell.
int32_t QueryVideoMemoryMB();

class TPlatformProbes : public TConfigPlatform {
public:
    explicit TPlatformProbes(TClock& clock) : clock(clock) {}

    // Whether a Direct3D-style device exists at 32 and 16 bits; until one is set every answer
    // is "no device".
    using DeviceProbe = std::function<void(Direct3DSupport& support)>;
    void SetDeviceProbe(DeviceProbe probe) { deviceProbe = std::move(probe); }

    int32_t GetDesktopBpp() override;
    int32_t GetVideoMemoryMB() override;
    int32_t GetCpuMHz() override;
    Direct3DSupport ProbeDirect3D() override;
    void ShowMessage(const char* text, const char* caption) override;

private:
    TClock& clock;
    DeviceProbe deviceProbe;
    bool videoMemoryKnown = false;
    int32_t videoMemoryMB = -1;
    bool cpuKnown = false;
    int32_t cpuMHz = -1;
};

// TControlTap: a hook on the controls of every game step, for replays and recordings.
#pragma once

struct TControls;

// Where the controls of a step come from when they are not read from the devices (a replay),
// and where they go besides (a recording).
class TControlTap {
public:
    TControlTap() = default;
    TControlTap(const TControlTap&) = delete;
    TControlTap& operator=(const TControlTap&) = delete;
    virtual ~TControlTap() = default;
    // Called once per game step with the controls read from the devices; may replace them.
    virtual void Tap(TControls& controls) = 0;
};

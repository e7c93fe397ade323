// TGameSettings: what the game keeps beyond system.cfg (whose format stays as it is), in a text
// file of its own beside it: the keys and pad buttons of every action and the picture's scaling.
//
//     # Vorn's Vidazuvad: settings beside system.cfg
//     Scaling Fit            (or Whole: whole multiples only)
//     Left Left
//     Jump Up
//     Fire LCtrl RCtrl Space Keypad0
//     PadJump 2
//     PadFire 1
//     Window 1280 960        (the window's size when the game last ended in a window)
#pragma once

#include "engine/input/key_bindings.h"
#include "engine/platform/letterbox.h"

#include <string>
#include <vector>

constexpr const char* GAME_SETTINGS_FILE = "vorn.cfg";

struct TGameSettings {
    TKeyBindings keys;
    TPictureScaling scaling = TPictureScaling::FIT;
    TWindowSize window; // 0 x 0: none remembered

    // The file's text.
    std::string Write() const;
    // Reads text over the defaults. A line that cannot be understood is skipped and described in
    // problems (with its number); the rest is still read. An action whose keys are all unknown
    // keeps its default keys, so that no action is ever left without one.
    static TGameSettings Read(const std::string& text, std::vector<std::string>& problems);

    // A missing file gives the defaults silently; problems are said once on standard error.
    static TGameSettings Load(const std::string& fileName);
    // Written beside the old file and renamed over it once complete. False when it cannot be.
    bool Save(const std::string& fileName) const;

    // Makes these the settings every display and control read uses.
    void Apply() const;

    bool operator==(const TGameSettings& other) const = default;
};

// The program: start-up in its fixed order, the launcher, the main loop and the shutdown, with
// the one handler that turns a fatal error into a message box and a failing exit status.
#pragma once

#include "app/options.h"

#include <functional>

class TConfig;
class TConfigPlatform;

// The launcher dialog: true when the player chose to play (the configuration then holds the
// choices).
using TLauncherRun = std::function<bool(TConfig& config, TConfigPlatform& platform)>;

// Runs the game as the options say; 0 after a normal end, 1 after a fatal error (the message
// has been shown). launcher replaces the launcher window (tests); empty, the real one runs.
int RunProgram(const TProgramOptions& options, const TLauncherRun& launcher = {});

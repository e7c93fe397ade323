// The process-wide objects: created and destroyed by the program in a fixed order, reachable
// from everywhere. Game code takes its dependencies by reference where it can; these are for
// the program, the game's controls and the debug flag.
#pragma once

#include "engine/input/controls.h"
#include "engine/res/config.h"

class TDisplay;
class TFileSystem;
class TGame;
class TSoundSystem;

extern TFileSystem* gFiles;
extern TConfig gConfig;
extern TDisplay* gDisplay;
extern TSoundSystem* gSound;
extern TGame* gGame;
// Rewritten at the start of every game step.
extern TControls gControls;
// Raised when a user with the debug name exists; never lowered while the program runs.
extern bool gDebugMode;

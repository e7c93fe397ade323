// The process-wide objects.
#include "app/globals.h"

// The pointers stay null until the program sets them; the rest are built at start-up.
TFileSystem* gFiles = nullptr;
TConfig gConfig;
TDisplay* gDisplay = nullptr;
TSoundSystem* gSound = nullptr;
TGame* gGame = nullptr;
TControls gControls;
bool gDebugMode = false;

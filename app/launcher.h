// The launcher dialog: the display settings confirmed or changed before the game window opens.
#pragma once

#include "engine/platform/launcher_window.h"
#include "engine/res/config.h"
#include "engine/res/image.h"

#include <cstdint>
#include <string>

constexpr const char* LAUNCHER_TITLE = "Vorn's Vidazuvad Launcher";
constexpr int32_t LAUNCHER_WIDTH = 280;
constexpr int32_t LAUNCHER_HEIGHT = 360;

// The renderer list, in its order on screen; entry 0 stands for render mode 3, entry 3 for 0.
constexpr int32_t RENDERER_ENTRY_COUNT = 4;
extern const char* const RENDERER_ENTRIES[RENDERER_ENTRY_COUNT];
// -1 for a render mode the list does not hold.
int32_t ListEntryOfRenderMode(int32_t render);
// -1 for an entry outside the list.
int32_t RenderModeOfListEntry(int32_t entry);

enum class TLauncherControl {
    NONE,
    RENDERER,
    FULL_SCREEN,
    VERTICAL_SYNC,
    BITS_16,
    BITS_32,
    AUTO_DETECT,
    PLAY,
    EXIT,
    BANNER,
};

class TLauncher {
public:
    enum Outcome { RUNNING, PLAY, EXIT };

    // Shows config in the controls. webPageUrl is what the banner opens (nothing when empty).
    TLauncher(TConfig& config, TConfigPlatform& platform, std::string webPageUrl);

    // Takes one event of the window; the window is needed for the banner's browser.
    Outcome HandleEvent(const TLauncherEvent& event, TLauncherWindow& window);
    void Draw(TLauncherWindow& window) const;
    Outcome GetOutcome() const { return outcome; }

    // Where each control sits (its whole clickable area, label included).
    static TLauncherRect GetRect(TLauncherControl control);
    // Where an entry of the opened renderer list sits.
    static TLauncherRect GetListEntryRect(int32_t entry);
    TLauncherControl HitTest(int32_t x, int32_t y) const;

    // What the controls show now.
    int32_t GetSelectedEntry() const { return selectedEntry; }
    bool IsFullScreenChecked() const { return fullScreen; }
    bool IsVerticalSyncChecked() const { return verticalSync; }
    bool Is16BitsChosen() const { return bits16; }
    TLauncherControl GetFocus() const { return focus; }
    TLauncherControl GetHover() const { return hover; }
    bool IsListOpen() const { return listOpen; }
    int32_t GetListHighlight() const { return listHighlight; }

private:
    void ShowConfig();
    void StoreControls();
    void AutoDetect();
    void Press(TLauncherControl control, TLauncherWindow& window);
    void MoveFocus(int32_t step);
    void HandleKey(int32_t key, bool shift, TLauncherWindow& window);
    void HandleListKey(int32_t key);
    void HandleClick(int32_t x, int32_t y, TLauncherWindow& window);
    void OpenList();
    void CloseList(bool take);

    void DrawGroupBox(TLauncherWindow& window) const;
    void DrawRendererField(TLauncherWindow& window) const;
    void DrawRendererList(TLauncherWindow& window) const;
    void DrawCheck(TLauncherWindow& window, TLauncherControl control, const char* label,
                   bool checked) const;
    void DrawRadio(TLauncherWindow& window, TLauncherControl control, const char* label,
                   bool chosen) const;
    void DrawButton(TLauncherWindow& window, TLauncherControl control, const char* label,
                    bool isDefault) const;
    void DrawFocus(TLauncherWindow& window) const;

    TConfig& config;
    TConfigPlatform& platform;
    std::string webPageUrl;
    TImage topPicture;
    TImage bannerPicture;

    int32_t selectedEntry = 0;
    bool fullScreen = false;
    bool verticalSync = false;
    bool bits16 = false;

    TLauncherControl focus = TLauncherControl::RENDERER;
    TLauncherControl hover = TLauncherControl::NONE;
    bool listOpen = false;
    int32_t listHighlight = 0;
    Outcome outcome = RUNNING;
};

// Runs the dialog in window until Play!, Exit or closing; true when Play was chosen (config then
// holds the controls), false otherwise (config as it was, unless Auto-Detect changed it).
bool RunLauncher(TConfig& config, TConfigPlatform& platform, TLauncherWindow& window);
// The same in a window of its own. Throws TError code 4 when the window cannot be made.
bool RunLauncher(TConfig& config, TConfigPlatform& platform);

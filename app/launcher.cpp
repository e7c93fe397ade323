// The launcher dialog: its controls, their layout and drawing, and how mouse and keyboard work
// them. The dialog keeps the controls' own values and touches the configuration only when
// Auto-Detect or Play! store them, so Exit and closing leave the configuration alone.
#include "app/launcher.h"

#include "app/launcher_pictures.h"
#include "app/web_page.h"
#include "engine/input/key_code.h"
#include "engine/platform/builtin_font.h"
#include "engine/res/stream.h"

#include <algorithm>
#include <iterator>
#include <utility>

// The list's entries, top to bottom; an entry's index is not the render mode, which
// ListEntryOfRenderMode and RenderModeOfListEntry translate.
const char* const RENDERER_ENTRIES[RENDERER_ENTRY_COUNT] = {"Direct 3D", "OpenGL", "Software",
                                                            "Direct Draw"};

// The list shows render modes in reverse order: mode 0 is entry 3 ("Direct Draw") and mode 3 is
// entry 0 ("Direct 3D"). A mode outside 0 to RENDERER_ENTRY_COUNT - 1 gives -1, which the dialog
// treats as no entry chosen and shows as an empty field.
int32_t ListEntryOfRenderMode(int32_t render) {
    return render >= 0 && render < RENDERER_ENTRY_COUNT ? RENDERER_ENTRY_COUNT - 1 - render : -1;
}

// The same reversal as ListEntryOfRenderMode, so each function undoes the other; entry 1
// ("OpenGL") is mode 2, and an entry out of range gives -1.
int32_t RenderModeOfListEntry(int32_t entry) {
    return entry >= 0 && entry < RENDERER_ENTRY_COUNT ? RENDERER_ENTRY_COUNT - 1 - entry : -1;
}

namespace {

// The palette of the game's menus: night blue ground, cream and gold lettering, wooden
// buttons, martian green for what is chosen or under the pointer.
constexpr uint32_t GROUND = 0x26507a;
constexpr uint32_t GROUND_DARK = 0x1e4266;
constexpr uint32_t GROUND_GLOW = 0x3f76a8;
constexpr uint32_t OUTLINE = 0x3a1d0e;
constexpr uint32_t CREAM = 0xfff3d6;
constexpr uint32_t GOLD = 0xffd23a;
constexpr uint32_t GREEN = 0x8ef03c;
constexpr uint32_t GREEN_SHADE = 0x4fae1e;
constexpr uint32_t GREEN_LIGHT = 0xc8f58a;
constexpr uint32_t FERN_SHADE = 0x3d8a26;
constexpr uint32_t WOOD = 0xb9773c;
constexpr uint32_t WOOD_SHADE = 0x8a5227;
constexpr uint32_t WOOD_LIGHT = 0xe0a060;

// The picture strip across the top of the dialog; the title text is centred here when the picture
// could not be decoded.
constexpr TLauncherRect TOP_PICTURE{0, 0, LAUNCHER_WIDTH, 88};
// The etched frame around the settings; its title is drawn across the frame's top line.
constexpr TLauncherRect GROUP_BOX{8, 98, 264, 138};
constexpr TLauncherRect BANNER_RECT{8, 284, 264, 70};
// Each drop-down entry is this tall; the entries hang directly below the renderer field.
constexpr int32_t LIST_ENTRY_HEIGHT = 17;
constexpr int32_t BOX_SIZE = 11; // check boxes and radio buttons
constexpr int32_t ARROW_WIDTH = 15;

constexpr int32_t GLYPH_HEIGHT = 7; // above the baseline; what centring uses

// Tab order; the two radio buttons are one stop, taken by the chosen one.
constexpr TLauncherControl TAB_STOPS[] = {
    TLauncherControl::RENDERER, TLauncherControl::FULL_SCREEN, TLauncherControl::VERTICAL_SYNC,
    TLauncherControl::BITS_16,  TLauncherControl::AUTO_DETECT, TLauncherControl::PLAY,
    TLauncherControl::EXIT,
};
// Used both to wrap focus steps and to bound the search for the current stop in MoveFocus.
constexpr int32_t TAB_STOP_COUNT = static_cast<int32_t>(std::size(TAB_STOPS));

// A negative by shrinks the rectangle: Inflate(GROUP_BOX, -1) is {9, 99, 262, 136}, the inner line
// of the etched frame.
TLauncherRect Inflate(const TLauncherRect& rect, int32_t by) {
    return TLauncherRect{rect.x - by, rect.y - by, rect.w + 2 * by, rect.h + 2 * by};
}

// Centres text of GLYPH_HEIGHT vertically: for the renderer field (y 112, h 19) the text top is
// 112 + 6 = 118.
int32_t TextTop(const TLauncherRect& rect) {
    return rect.y + (rect.h - GLYPH_HEIGHT) / 2;
}

void DrawCentred(TLauncherWindow& window, const TLauncherRect& rect, const char* text,
                 uint32_t color) {
    // The width comes from the built-in font, so centring matches what drawText draws with it.
    window.drawText(rect.x + (rect.w - BuiltinTextWidth(text)) / 2, TextTop(rect), text, color);
}

// The embedded PNG bytes decoded; an empty picture if they cannot be (the dialog still works).
TImage DecodePicture(const uint8_t* data, size_t size, const char* name) {
    // The stream only reads the embedded bytes; the const_cast exists because the stream takes a
    // non-const pointer.
    TImage image;
    TMemoryStream stream(name, const_cast<uint8_t*>(data), static_cast<int32_t>(size), false);
    // A failed load is cleared so IsEmpty holds, and Draw then falls back to drawn text.
    if (!image.Load(stream)) {
        image.Clear();
    }
    return image;
}

bool IsRadio(TLauncherControl control) {
    return control == TLauncherControl::BITS_16 || control == TLauncherControl::BITS_32;
}

} // namespace

// The dialog's controls start as a copy of the configuration; nothing is written back until
// Auto-Detect or Play!.
TLauncher::TLauncher(TConfig& config, TConfigPlatform& platform, std::string webPageUrl)
    : config(config), platform(platform), webPageUrl(std::move(webPageUrl)),
      topPicture(DecodePicture(LAUNCHER_TOP_PNG, LAUNCHER_TOP_PNG_SIZE, "LauncherTop.png")),
      bannerPicture(
          DecodePicture(LAUNCHER_BANNER_PNG, LAUNCHER_BANNER_PNG_SIZE, "LauncherBanner.png")) {
    ShowConfig();
}

// Fixed positions in the dialog's pixel space; NONE gets an empty rectangle, which contains no
// point.
TLauncherRect TLauncher::GetRect(TLauncherControl control) {
    switch (control) {
    case TLauncherControl::RENDERER:
        return {90, 112, 170, 19};
    case TLauncherControl::FULL_SCREEN:
        return {18, 140, 112, 17};
    case TLauncherControl::VERTICAL_SYNC:
        return {18, 162, 112, 17};
    case TLauncherControl::BITS_16:
        return {150, 140, 110, 17};
    case TLauncherControl::BITS_32:
        return {150, 162, 110, 17};
    case TLauncherControl::AUTO_DETECT:
        return {90, 194, 100, 24};
    case TLauncherControl::PLAY:
        return {28, 246, 104, 28};
    case TLauncherControl::EXIT:
        return {148, 246, 104, 28};
    case TLauncherControl::BANNER:
        return BANNER_RECT;
    case TLauncherControl::NONE:
        break;
    }
    return {};
}

// Entry 0 starts just below the field at y 112 + 19 = 131; entry 3 starts at 131 + 3 * 17 = 182.
TLauncherRect TLauncher::GetListEntryRect(int32_t entry) {
    const TLauncherRect field = GetRect(TLauncherControl::RENDERER);
    return {field.x, field.y + field.h + entry * LIST_ENTRY_HEIGHT, field.w, LIST_ENTRY_HEIGHT};
}

// The first control in ALL whose rectangle holds the point wins. The open drop-down is not tested
// here: it overlaps other controls, and HandleClick checks it first.
TLauncherControl TLauncher::HitTest(int32_t x, int32_t y) const {
    constexpr TLauncherControl ALL[] = {
        TLauncherControl::RENDERER, TLauncherControl::FULL_SCREEN, TLauncherControl::VERTICAL_SYNC,
        TLauncherControl::BITS_16,  TLauncherControl::BITS_32,     TLauncherControl::AUTO_DETECT,
        TLauncherControl::PLAY,     TLauncherControl::EXIT,        TLauncherControl::BANNER,
    };
    for (TLauncherControl control : ALL) {
        if (GetRect(control).Contains(x, y)) {
            return control;
        }
    }
    return TLauncherControl::NONE;
}

// Copies the configuration into the controls; any bpp other than 16 shows as 32 bits.
void TLauncher::ShowConfig() {
    selectedEntry = ListEntryOfRenderMode(config.render);
    fullScreen = config.fullScreen;
    verticalSync = config.verticalSync;
    bits16 = config.bpp == 16;
    // Keeps focus on whichever radio button is chosen, so after Auto-Detect changes the depth the
    // focus follows it.
    if (IsRadio(focus)) {
        focus = bits16 ? TLauncherControl::BITS_16 : TLauncherControl::BITS_32;
    }
}

void TLauncher::StoreControls() {
    config.fullScreen = fullScreen;
    config.bpp = bits16 ? 16 : 32;
    config.verticalSync = verticalSync;
    // A render mode the list could not show stays as it was when nothing was picked.
    if (selectedEntry >= 0) {
        config.render = RenderModeOfListEntry(selectedEntry);
    }
}

// The controls are stored first so the detection starts from the dialog's current values, then
// shown again so the dialog reflects what detection left in the configuration.
void TLauncher::AutoDetect() {
    StoreControls();
    config.DetectBestSettings(platform);
    ShowConfig();
}

// Acts on a control as a click or Space would; only PLAY and EXIT end the dialog, and only PLAY
// writes the controls back.
void TLauncher::Press(TLauncherControl control, TLauncherWindow& window) {
    switch (control) {
    case TLauncherControl::RENDERER:
        OpenList();
        break;
    case TLauncherControl::FULL_SCREEN:
        fullScreen = !fullScreen;
        break;
    case TLauncherControl::VERTICAL_SYNC:
        verticalSync = !verticalSync;
        break;
    case TLauncherControl::BITS_16:
    case TLauncherControl::BITS_32:
        // Pressing either radio chooses it; pressing the chosen one again changes nothing.
        bits16 = control == TLauncherControl::BITS_16;
        break;
    case TLauncherControl::AUTO_DETECT:
        AutoDetect();
        break;
    case TLauncherControl::PLAY:
        StoreControls();
        outcome = PLAY;
        break;
    case TLauncherControl::EXIT:
        outcome = EXIT;
        break;
    case TLauncherControl::BANNER:
        // An empty address leaves the banner inert.
        if (!webPageUrl.empty()) {
            window.openUrl(webPageUrl.c_str());
        }
        break;
    case TLauncherControl::NONE:
        break;
    }
}

// Steps focus through TAB_STOPS with wraparound. Both radios count as the BITS_16 stop, and
// arriving on that stop lands on the chosen radio. A focus not in the list counts as stop 0.
void TLauncher::MoveFocus(int32_t step) {
    const TLauncherControl current = IsRadio(focus) ? TLauncherControl::BITS_16 : focus;
    int32_t index = 0;
    for (int32_t i = 0; i < TAB_STOP_COUNT; ++i) {
        if (TAB_STOPS[i] == current) {
            index = i;
        }
    }
    // Adding TAB_STOP_COUNT keeps the operand non-negative for step -1: from stop 0 (RENDERER) it
    // gives (0 - 1 + 7) % 7 = 6, EXIT.
    index = (index + step + TAB_STOP_COUNT) % TAB_STOP_COUNT;
    focus = TAB_STOPS[index];
    if (IsRadio(focus)) {
        focus = bits16 ? TLauncherControl::BITS_16 : TLauncherControl::BITS_32;
    }
}

void TLauncher::OpenList() {
    listOpen = true;
    // The highlight starts on the current choice, or on entry 0 when nothing is chosen.
    listHighlight = std::max(selectedEntry, 0);
}

// take chooses the highlighted entry; otherwise the previous choice, possibly none, stays.
void TLauncher::CloseList(bool take) {
    if (take) {
        selectedEntry = listHighlight;
    }
    listOpen = false;
}

void TLauncher::HandleListKey(int32_t key) {
    switch (key) {
    case KEY_UP:
        // Up and Down stop at the ends of the list rather than wrap.
        listHighlight = std::max(listHighlight - 1, 0);
        break;
    case KEY_DOWN:
        listHighlight = std::min(listHighlight + 1, RENDERER_ENTRY_COUNT - 1);
        break;
    case KEY_RETURN:
    case KEY_SPACE:
        CloseList(true);
        break;
    case KEY_ESCAPE:
        CloseList(false);
        break;
    default:
        break;
    }
}

void TLauncher::HandleKey(int32_t key, bool shift, TLauncherWindow& window) {
    if (listOpen) {
        // Tab leaves an open list by taking its highlighted entry, then moves focus as usual.
        if (key == KEY_TAB) {
            CloseList(true);
            MoveFocus(shift ? -1 : 1);
        } else {
            HandleListKey(key);
        }
        return;
    }
    const bool back = key == KEY_UP || key == KEY_LEFT;
    const bool forward = key == KEY_DOWN || key == KEY_RIGHT;
    switch (key) {
    case KEY_TAB:
        MoveFocus(shift ? -1 : 1);
        break;
    case KEY_RETURN:
        // Return means Play! and Escape means Exit whatever has focus; only Space acts on the
        // focused control.
        Press(TLauncherControl::PLAY, window);
        break;
    case KEY_ESCAPE:
        Press(TLauncherControl::EXIT, window);
        break;
    case KEY_SPACE:
        Press(focus, window);
        break;
    default:
        if (!back && !forward) {
            break;
        }
        // Arrows step the renderer choice without opening the list and stop at the ends; with
        // nothing chosen the first arrow picks entry 0 either way.
        if (focus == TLauncherControl::RENDERER) {
            const int32_t next = selectedEntry < 0 ? 0 : selectedEntry + (back ? -1 : 1);
            selectedEntry = std::clamp(next, 0, RENDERER_ENTRY_COUNT - 1);
        } else if (IsRadio(focus)) {
            // On the radios, Up or Left chooses 16 bits and Down or Right 32 bits, moving focus
            // with the choice.
            focus = back ? TLauncherControl::BITS_16 : TLauncherControl::BITS_32;
            bits16 = back;
        }
        break;
    }
}

void TLauncher::HandleClick(int32_t x, int32_t y, TLauncherWindow& window) {
    if (listOpen) {
        // An open list takes the click whatever it hits, as a drop-down does.
        for (int32_t entry = 0; entry < RENDERER_ENTRY_COUNT; ++entry) {
            // A click on an entry chooses it; a click anywhere else closes the list unchanged and
            // does nothing more.
            if (GetListEntryRect(entry).Contains(x, y)) {
                listHighlight = entry;
                CloseList(true);
                return;
            }
        }
        CloseList(false);
        return;
    }
    const TLauncherControl control = HitTest(x, y);
    // The banner and empty space never take focus, so Tab order and DrawFocus only see tab stops.
    if (control != TLauncherControl::NONE && control != TLauncherControl::BANNER) {
        focus = control;
    }
    Press(control, window);
}

TLauncher::Outcome TLauncher::HandleEvent(const TLauncherEvent& event, TLauncherWindow& window) {
    // Once Play! or Exit has been decided, later events are ignored and the same outcome is
    // returned.
    if (outcome != RUNNING) {
        return outcome;
    }
    switch (event.kind) {
    case TLauncherEvent::CLOSE:
        outcome = EXIT;
        break;
    case TLauncherEvent::MOUSE_MOVE:
        hover = HitTest(event.x, event.y);
        // Hovering over the open list moves its highlight, so Return or a click takes what is
        // under the pointer.
        if (listOpen) {
            for (int32_t entry = 0; entry < RENDERER_ENTRY_COUNT; ++entry) {
                if (GetListEntryRect(entry).Contains(event.x, event.y)) {
                    listHighlight = entry;
                }
            }
        }
        break;
    case TLauncherEvent::MOUSE_DOWN:
        // Hover is refreshed before the click so the redraw after it shows the right highlight
        // even without a preceding move.
        hover = HitTest(event.x, event.y);
        HandleClick(event.x, event.y, window);
        break;
    case TLauncherEvent::KEY_DOWN:
        HandleKey(event.key, event.shift, window);
        break;
    case TLauncherEvent::REDRAW:
        break;
    }
    return outcome;
}

// Drawing --------------------------------------------------------------------------------------

void TLauncher::DrawGroupBox(TLauncherWindow& window) const {
    // An etched frame: a dark line with a glowing one inside it.
    window.frameRect(GROUP_BOX, GROUND_DARK);
    window.frameRect(Inflate(GROUP_BOX, -1), GROUND_GLOW);
    const char* title = "Settings";
    // The title's box sits 5 pixels above the frame and is filled with the ground colour, cutting
    // the frame's lines behind the text.
    const TLauncherRect titleBack{GROUP_BOX.x + 8, GROUP_BOX.y - 5, BuiltinTextWidth(title) + 8,
                                  11};
    window.fillRect(titleBack, GROUND);
    window.drawText(titleBack.x + 4, GROUP_BOX.y - 4, title, GOLD);
    const TLauncherRect field = GetRect(TLauncherControl::RENDERER);
    window.drawText(GROUP_BOX.x + 12, TextTop(field), "Renderer:", CREAM);
}

void TLauncher::DrawRendererField(TLauncherWindow& window) const {
    const TLauncherRect field = GetRect(TLauncherControl::RENDERER);
    // The field is highlighted while hovered or while its list is open.
    const bool hot = hover == TLauncherControl::RENDERER || listOpen;
    window.fillRect(field, CREAM);
    window.frameRect(field, OUTLINE);
    if (hot) {
        window.frameRect(Inflate(field, -1), GREEN_SHADE);
    }
    // With no entry chosen the field is left blank.
    if (selectedEntry >= 0) {
        window.drawText(field.x + 6, TextTop(field), RENDERER_ENTRIES[selectedEntry], OUTLINE);
    }
    // The arrow button: wood with a small downward triangle.
    const TLauncherRect arrow{field.x + field.w - ARROW_WIDTH - 1, field.y + 1, ARROW_WIDTH,
                              field.h - 2};
    window.fillRect(arrow, hot ? WOOD_LIGHT : WOOD);
    window.fillRect({arrow.x, arrow.y, 1, arrow.h}, OUTLINE);
    // For the renderer field the arrow is {244, 113, 15, 17}, so the triangle centres on x 251, y
    // 119.
    const int32_t cx = arrow.x + arrow.w / 2;
    const int32_t cy = arrow.y + arrow.h / 2 - 2;
    // Rows 7, 5, 3 and 1 pixels wide, each one pixel further in and down, make the downward
    // triangle.
    for (int32_t row = 0; row < 4; ++row) {
        window.fillRect({cx - 3 + row, cy + row, 7 - 2 * row, 1}, OUTLINE);
    }
}

void TLauncher::DrawRendererList(TLauncherWindow& window) const {
    const TLauncherRect first = GetListEntryRect(0);
    const TLauncherRect all{first.x, first.y, first.w, LIST_ENTRY_HEIGHT * RENDERER_ENTRY_COUNT};
    // A drop shadow down and to the right, as the game's pictures cast them.
    window.fillRect({all.x + 3, all.y + 3, all.w, all.h}, GROUND_DARK);
    window.fillRect(all, CREAM);
    for (int32_t entry = 0; entry < RENDERER_ENTRY_COUNT; ++entry) {
        const TLauncherRect rect = GetListEntryRect(entry);
        if (entry == listHighlight) {
            window.fillRect(Inflate(rect, -1), GREEN);
        }
        window.drawText(rect.x + 6, TextTop(rect), RENDERER_ENTRIES[entry], OUTLINE);
    }
    window.frameRect(all, OUTLINE);
}

void TLauncher::DrawCheck(TLauncherWindow& window, TLauncherControl control, const char* label,
                          bool checked) const {
    const TLauncherRect area = GetRect(control);
    // The box is centred vertically in the control's area: for FULL_SCREEN (h 17) it starts 3
    // pixels down.
    const TLauncherRect box{area.x + 2, area.y + (area.h - BOX_SIZE) / 2, BOX_SIZE, BOX_SIZE};
    window.fillRect(box, CREAM);
    window.frameRect(box, OUTLINE);
    if (hover == control) {
        window.frameRect(Inflate(box, -1), GREEN_SHADE);
    }
    if (checked) {
        // A tick: a short stroke down to the right, a long one up to the right.
        for (int32_t i = 0; i < 3; ++i) {
            // Three 2-pixel squares stepping down-right from (2, 4), then five stepping up-right
            // from (5, 6), meet to form the tick.
            window.fillRect({box.x + 2 + i, box.y + 4 + i, 2, 2}, FERN_SHADE);
        }
        for (int32_t i = 0; i < 5; ++i) {
            window.fillRect({box.x + 5 + i, box.y + 6 - i, 2, 2}, FERN_SHADE);
        }
    }
    window.drawText(box.x + BOX_SIZE + 6, TextTop(area), label,
                    hover == control ? GREEN_LIGHT : CREAM);
}

void TLauncher::DrawRadio(TLauncherWindow& window, TLauncherControl control, const char* label,
                          bool chosen) const {
    const TLauncherRect area = GetRect(control);
    const int32_t x = area.x + 2;
    const int32_t y = area.y + (area.h - BOX_SIZE) / 2;
    // A round button from rows: the outline ring first, then the cream inside.
    constexpr int32_t RING[BOX_SIZE] = {3, 1, 1, 0, 0, 0, 0, 0, 1, 1, 3};
    for (int32_t row = 0; row < BOX_SIZE; ++row) {
        window.fillRect({x + RING[row], y + row, BOX_SIZE - 2 * RING[row], 1}, OUTLINE);
    }
    // The inside covers rows 1 to 9 with deeper insets, leaving the outline as a one-pixel ring.
    constexpr int32_t INSIDE[BOX_SIZE - 2] = {3, 2, 1, 1, 1, 1, 1, 2, 3};
    const uint32_t inside = hover == control ? GREEN_LIGHT : CREAM;
    for (int32_t row = 0; row < BOX_SIZE - 2; ++row) {
        window.fillRect({x + INSIDE[row], y + 1 + row, BOX_SIZE - 2 * INSIDE[row], 1}, inside);
    }
    if (chosen) {
        // Two overlapping bars, 3 by 5 and 5 by 3, make a rounded dot in the middle of the button.
        window.fillRect({x + 4, y + 3, 3, 5}, FERN_SHADE);
        window.fillRect({x + 3, y + 4, 5, 3}, FERN_SHADE);
    }
    window.drawText(x + BOX_SIZE + 6, TextTop(area), label, hover == control ? GREEN_LIGHT : CREAM);
}

void TLauncher::DrawButton(TLauncherWindow& window, TLauncherControl control, const char* label,
                           bool isDefault) const {
    const TLauncherRect rect = GetRect(control);
    const bool hot = hover == control;
    uint32_t face = isDefault ? GREEN : WOOD;
    if (hot) {
        face = isDefault ? GREEN_LIGHT : WOOD_LIGHT;
    }
    const uint32_t shade = isDefault ? GREEN_SHADE : WOOD_SHADE;
    const uint32_t light = isDefault ? GREEN_LIGHT : WOOD_LIGHT;
    window.fillRect(rect, face);
    // Light from the top left, shade on the lower right.
    window.fillRect({rect.x + 1, rect.y + 1, rect.w - 2, 2}, hot ? 0xffffff : light);
    window.fillRect({rect.x + 1, rect.y + rect.h - 3, rect.w - 2, 2}, shade);
    window.fillRect({rect.x + rect.w - 3, rect.y + 1, 2, rect.h - 2}, shade);
    window.frameRect(rect, OUTLINE);
    if (isDefault) {
        window.frameRect(Inflate(rect, 1), OUTLINE); // the default button's heavier rim
    }
    // Dark text on the green default face and on a hovered light face, cream on plain wood.
    DrawCentred(window, rect, label, isDefault || hot ? OUTLINE : CREAM);
}

void TLauncher::DrawFocus(TLauncherWindow& window) const {
    TLauncherRect rect = GetRect(focus);
    if (IsRadio(focus) || focus == TLauncherControl::FULL_SCREEN ||
        focus == TLauncherControl::VERTICAL_SYNC) {
        // Around the label only, as it is the label that reads as the control.
        const char* labels[] = {"Full Screen", "Vertical Sync", "16 Bits", "32 Bits"};
        // The label is picked by the focus's offset from FULL_SCREEN in the enum, so the four
        // labels follow the enum's order from there.
        const char* label = labels[static_cast<int32_t>(focus) -
                                   static_cast<int32_t>(TLauncherControl::FULL_SCREEN)];
        // The frame starts 3 pixels after the box and is 6 pixels wider than the text, hugging the
        // label.
        rect = {rect.x + 2 + BOX_SIZE + 3, rect.y + 1, BuiltinTextWidth(label) + 6, rect.h - 2};
        window.frameRect(rect, GOLD);
        return;
    }
    // Play! already has an extra rim at 1 pixel, so its focus frame goes out to 3 to stay visible.
    const int32_t by = focus == TLauncherControl::PLAY ? 3 : 2;
    window.frameRect(Inflate(rect, by), GOLD);
}

void TLauncher::Draw(TLauncherWindow& window) const {
    // The whole dialog is redrawn from the ground up each time; later drawing covers earlier.
    window.fillRect({0, 0, window.getWidth(), window.getHeight()}, GROUND);
    if (!topPicture.IsEmpty()) {
        window.drawImage(TOP_PICTURE.x, TOP_PICTURE.y, topPicture);
    } else {
        DrawCentred(window, TOP_PICTURE, "Vorn's Vidazuvad", GOLD);
    }
    DrawGroupBox(window);
    DrawRendererField(window);
    DrawCheck(window, TLauncherControl::FULL_SCREEN, "Full Screen", fullScreen);
    DrawCheck(window, TLauncherControl::VERTICAL_SYNC, "Vertical Sync", verticalSync);
    DrawRadio(window, TLauncherControl::BITS_16, "16 Bits", bits16);
    DrawRadio(window, TLauncherControl::BITS_32, "32 Bits", !bits16);
    DrawButton(window, TLauncherControl::AUTO_DETECT, "Auto-Detect", false);
    DrawButton(window, TLauncherControl::PLAY, "Play!", true);
    DrawButton(window, TLauncherControl::EXIT, "Exit", false);
    if (!bannerPicture.IsEmpty()) {
        window.drawImage(BANNER_RECT.x, BANNER_RECT.y, bannerPicture);
    } else {
        window.frameRect(BANNER_RECT, GROUND_GLOW);
        DrawCentred(window, BANNER_RECT, "Visit the game's page", CREAM);
    }
    // The banner's hover frame and the focus frame are hidden while the list is open, as the list
    // takes all input then.
    if (hover == TLauncherControl::BANNER && !listOpen) {
        window.frameRect(Inflate(BANNER_RECT, 2), GREEN);
    }
    if (!listOpen) {
        DrawFocus(window);
    } else {
        // The list is drawn last so it covers the controls beneath it.
        DrawRendererList(window);
    }
    // Nothing is visible until present, so a half-drawn dialog is never shown.
    window.present();
}

// Running --------------------------------------------------------------------------------------

bool RunLauncher(TConfig& config, TConfigPlatform& platform, TLauncherWindow& window) {
    // The dialog is drawn once before any event arrives so the window is not blank.
    TLauncher launcher(config, platform, GameWebPageUrl());
    launcher.Draw(window);
    while (launcher.GetOutcome() == TLauncher::RUNNING) {
        TLauncherEvent event;
        // With no event pending the loop blocks until one arrives, rather than spinning.
        if (!window.nextEvent(event)) {
            window.waitEvent();
            continue;
        }
        launcher.HandleEvent(event, window);
        // No redraw after the outcome is decided, as the dialog is about to go.
        if (launcher.GetOutcome() == TLauncher::RUNNING) {
            launcher.Draw(window);
        }
    }
    // True only for Play!; Exit, Escape and closing the window all give false.
    return launcher.GetOutcome() == TLauncher::PLAY;
}

bool RunLauncher(TConfig& config, TConfigPlatform& platform) {
    // A native window of the dialog's fixed size is made here and closed when this function
    // returns.
    TSdlLauncherWindow window(LAUNCHER_TITLE, LAUNCHER_WIDTH, LAUNCHER_HEIGHT);
    return RunLauncher(config, platform, window);
}

// TGame's life: construction and destruction, the common part of a step and of a frame, music
// and controls.
#include "app/game.h"

#include "app/globals.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"
#include "engine/input/key_code.h"
#include "engine/res/file_system.h"
#include "game/world/player.h"

namespace {

const char* const PACK_NAME = "Datos.ppk";
const char* const RESOURCE_LISTS[] = {"Guis.txt", "Bosses.txt", "Principal.txt"};
const char* const FONT_NAME = "Fuentes\\Tarvo.txt";

} // namespace

// Members are built in their declaration order, not this list's: run comes before session, and
// assets and random come before services, which comes before world. Each of these takes a
// reference to one built earlier.
TGame::TGame(TFileSystem& fileSystem, TDisplay& gameDisplay, TSoundSystem& soundSystem)
    : session(*this, run), files(&fileSystem), display(&gameDisplay), sound(&soundSystem),
      assets(std::make_unique<TAssetCache>(gameDisplay, fileSystem, &soundSystem)),
      services{gameDisplay, *assets, random, gControls}, world(services, session),
      hiScoreMode(gameDisplay, soundSystem, *this) {
    // The pack is mounted first. The resource lists and shared resources are asked for only after
    // it.
    files->MountGameData(PACK_NAME);
    for (const char* list : RESOURCE_LISTS) {
        display->LoadResourceList(list);
    }
    // A missing font throws TError out of the constructor, so no TGame is built.
    LoadSharedResources();
    RegisterEntities();

    // The menu does not exist yet. StartLogo touches only the background, the level, the music and
    // the timer.
    StartLogo();
    showFps = false;

    // A faulty users file drops the users but keeps the hi-scores read before the fault.
    users.LoadSavedUsers(*files, *sound);
    // The debug flag is only ever raised here, never lowered.
    if (users.IsDebugMode()) {
        gDebugMode = true;
    }
    // Update and Draw use menu and hud without checking for null, so these two must be built
    // before the first step.
    menu = std::make_unique<TMenu>(*display, *this);
    hud = std::make_unique<THud>(*display, *sound, assets->GetAnimations(), *this);
}

// Only the font is checked. A missing picture or sound stays null, and PlaySound and the drawing
// code skip nulls.
void TGame::LoadSharedResources() {
    imgReady = display->GetImage("Graficos\\Guis\\Listo.png");
    imgOhNo = display->GetImage("Graficos\\Guis\\Ohno.png");
    imgAgain = display->GetImage("Graficos\\Guis\\DeNuevo.png");
    imgLogo = display->GetImage("Graficos\\Guis\\Ombra.png");
    sndPoints = sound->GetSound("Sonidos\\Puntos.wav", 3);
    sndYeah = sound->GetSound("Sonidos\\Yeah.wav", 1);
    font = display->LoadFont(FONT_NAME);
    if (font == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, FONT_NAME);
    }
    // The font is handed to services so that world objects draw with the same font.
    services.font = font;
    sndFall = sound->GetSound("Sonidos\\Caer.wav", 1);
    sndLife = sound->GetSound("Sonidos\\Vida.wav", 1);
    session.fallSound = sndFall;
    run.lifeSound = sndLife;
}

// Teardown runs by hand before the members' own destructors. The music stops first, the users file
// is written early, and the shared cache is released last, after everything that may still use it.
TGame::~TGame() {
    StopMusic();
    hud.reset();
    users.SaveSavedUsers(*sound);
    session.tally.reset();
    menu.reset();
    hiScoreMode.Close();
    menuBackground.reset();
    // The level's objects hold what the shared cache lent them.
    session.Close();
    presentation.reset();
    // Any of these pictures may be null if it failed to load in LoadSharedResources.
    for (TSurface* image : {imgReady, imgOhNo, imgAgain, imgLogo}) {
        display->Release(image);
    }
    assets->Release();
}

void TGame::PlaySound(TSound* effect, float volume) {
    // A sound that failed to load is null and plays nothing.
    if (effect != nullptr) {
        effect->Play(volume, 0.0f, 1.0f);
    }
}

void TGame::PlayMusic(const char* name, bool loop) {
    // The old tune always stops first, so a null name or a tune that cannot be found leaves
    // silence.
    StopMusic();
    // A map without "Musica" asks for none.
    if (name == nullptr) {
        return;
    }
    // GetMusic may give null, and then music stays null and nothing plays.
    music = sound->GetMusic(name);
    if (music != nullptr) {
        music->Play(loop);
    }
}

void TGame::StopMusic() {
    if (music != nullptr) {
        music->Stop();
        // Clearing the pointer means a second StopMusic does nothing and OpenMainMenu's title
        // check sees no music.
        music = nullptr;
    }
}

void TGame::RequestQuit() {
    display->requestQuit();
}

void TGame::ReadControls() {
    TJoystick* joystick = display->getJoystick(0);
    // With no joystick 0, an untouched default joystick stands in, so ReadControls always gets a
    // reference.
    static const TJoystick noJoystick;
    gControls = ::ReadControls(display->getKeyboard(), joystick != nullptr ? *joystick : noJoystick,
                               display->getMouse());
    // The tap runs after the devices are read, so a replay can overwrite every field and a
    // recording sees what the devices gave.
    if (controlTap != nullptr) {
        controlTap->Tap(gControls);
    }
}

void TGame::AddUser(const char* name) {
    users.AddUser(name);
    if (users.IsDebugMode()) {
        gDebugMode = true;
    }
}

void TGame::DeleteCurrentUser() {
    users.DeleteCurrentUser();
}

void TGame::MakeMenuBackground() {
    if (menuBackground == nullptr) {
        menuBackground = std::make_unique<TMenuBackground>(*display);
    }
}

const TControls& TGame::GetControls() const {
    return gControls;
}

void TGame::Update(float dt) {
    // A negative step skips everything, including reading the controls.
    if (dt < 0.0f) {
        return;
    }
    ReadControls();
    if (gDebugMode && display->getKeyboard().isPressed(KeyCodeOfLetter('F'))) {
        showFps = !showFps;
    }
    if (menuBackground != nullptr) {
        menuBackground->Update(dt);
    }
    // The logo counts up to LOGO_TIME (5 s). The first step that reaches it opens the main menu.
    if (mode == MODE_LOGO) {
        stateTimer += dt;
        if (stateTimer >= LOGO_TIME) {
            OpenMainMenu();
        }
    } else if (mode == MODE_HISCORES) {
        hiScoreMode.Update(dt);
    }
    if (display->isCloseRequested()) {
        RequestQuit();
    }
    // While the menu takes the step, neither the presentation nor the level advances. The logo
    // timer and the hi-score screen above still advance.
    if (menu->Update(dt)) {
        return;
    }
    if (mode == MODE_PRESENTATION) {
        // The show calls LoadLevel or OpenMainMenu itself when it ends.
        presentation->Update(dt);
    } else if (mode == MODE_LEVEL) {
        UpdateLevelMode(dt);
    }
}

void TGame::Draw() {
    if (menuBackground != nullptr) {
        menuBackground->Draw();
    }
    // MODE_MENU falls to default: only the background and the menu are drawn.
    switch (mode) {
    case MODE_LOGO:
        DrawLogo();
        break;
    case MODE_PRESENTATION:
        presentation->Draw();
        break;
    case MODE_LEVEL:
        DrawLevelMode();
        break;
    case MODE_HISCORES:
        hiScoreMode.Draw();
        break;
    default:
        break;
    }
    menu->Draw();
    if (showFps) {
        // The FPS text is drawn last, over the menu.
        font->DrawText(10, 450, "FPS : %0.2f", static_cast<double>(display->getFps()));
    }
}

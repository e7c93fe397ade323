// Slide shows against a recording display and a recording sound system, from small ".pre"
// files and pictures the tests write: timing, sounds, the end of a show, drawing, errors; and
// the game's own shows played from the built pack.
#include "app/presentation.h"

#include "app_fixtures.h"
#include "engine/core/error.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The name the show is loaded by, with the game's backslash separator; Load writes the file under
// the same path with a forward slash, and format errors about the show itself are expected to
// carry exactly this text.
const char* const SHOW = "Presentaciones\\Prueba.pre";
// Glyph draws are looked up by this picture name, so the caption test can count the drawn letters
// apart from other draws.
const char* const FONT_IMAGE = "Fuentes\\Tarvo.png";

// Turns each host call into one line of text in log, so a test can compare the whole sequence of
// calls; tests set controls directly before stepping the show.
class FakeHost : public TPresentationHost {
public:
    explicit FakeHost(TDisplay& display) : display(display) {}
    const TControls& GetControls() const override { return controls; }
    void PlayMusic(const char* name, bool loop) override {
        log.push_back(std::string("PlayMusic ") + name + (loop ? " loop" : " once"));
    }
    void StopMusic() override { log.emplace_back("StopMusic"); }
    void LoadLevel(const char* map) override { log.push_back(std::string("LoadLevel ") + map); }
    void OpenMainMenu() override { log.emplace_back("OpenMainMenu"); }
    // Loads the font through the display on each call, from the description the fixture writes.
    TFont* GetFont() override { return display.LoadFont("Fuentes\\Tarvo.txt"); }

    // Held by reference: the host must not outlive the display it was built with.
    TDisplay& display;
    TControls controls;
    std::vector<std::string> log;
};

// A plain picture of one colour (bytes r, g, b).
void WritePng(const TempDir& dir, const std::string& relative, int32_t width, int32_t height,
              uint8_t r, uint8_t g, uint8_t b) {
    dir.Write(relative, "");
    TImage image;
    // 24 bits per pixel gives the three bytes per pixel that the loop below writes.
    ASSERT_TRUE(image.Create(width, height, 24));
    // Pixel i takes bytes 3 * i to 3 * i + 2, in r, g, b order, over all width * height pixels.
    for (int32_t i = 0; i < width * height; ++i) {
        image.GetData()[3 * i] = r;
        image.GetData()[3 * i + 1] = g;
        image.GetData()[3 * i + 2] = b;
    }
    // Saved under the real folder with a forward slash, over the empty file written above.
    ASSERT_TRUE(image.Save((dir.Path() + "/" + relative).c_str()));
}

// Each test gets a fresh temporary folder as working directory, holding a 64 x 32 white picture, a
// 40 x 20 red one and a font; shows are written there and loaded against the recording display and
// sound log.
class PresentationTest : public testing::Test {
protected:
    // Members are built in declaration order, so dir exists before cwd moves into it, and display
    // and host are built after the file system they rely on.
    PresentationTest() : cwd(dir.Path()) {
        WritePng(dir, "Graficos/Blanca.png", 64, 32, 255, 255, 255);
        WritePng(dir, "Graficos/Roja.png", 40, 20, 255, 0, 0);
        WritePng(dir, "Fuentes/Tarvo.png", 95 * 4, 8, 255, 255, 255);
        dir.Write("Fuentes/Tarvo.txt", GridFontFile(FONT_IMAGE));
        // An empty search path makes the file system look in the working directory, which is the
        // temporary folder.
        files.AddSearchPath("");
        // The sound log treats this file as missing, which the test of skipped sounds relies on.
        sound.missing = {"Sonidos\\Falta.wav"};
    }

    // Each call rewrites the same show file and builds a new show over the shared display, sound
    // log and host; errors from Load reach the caller.
    std::unique_ptr<TPresentation> Load(const std::string& text) {
        dir.Write("Presentaciones/Prueba.pre", text);
        auto show = std::make_unique<TPresentation>(display, sound, host);
        show->Load(SHOW);
        return show;
    }

    // The canvas is stored row by row, so pixel (x, y) sits at y * width + x.
    uint32_t Pixel(int32_t x, int32_t y) const {
        return display.canvas[static_cast<size_t>(y * display.getWidth() + x)];
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    TRecordingDisplay display{files};
    TSoundLog sound;
    FakeHost host{display};
};

// Keywords are matched whatever their case, a line starting with # is skipped and spaces may stand
// inside the parentheses; the empty second slide shows every default.
TEST_F(PresentationTest, ReadsSlidesWithTheirDefaultsAndKeywords) {
    auto show = Load("# the opening\n"
                     "DIAPOSITIVA {\n"
                     "  foto \"Graficos\\Blanca.png\" Tiempo 2.5 Transparente\n"
                     "  Color_Inicial ( 0 0.5 1 0 ) Color_Final (1 1 1 0.25)\n"
                     "  Posicion_Inicial -0.25 0.5 Posicion_Final 0.5 0\n"
                     "  Titulo { 0.5 2 \"Hace mucho tiempo\" }\n"
                     "  Ambientacion { 1.5 3 1 \"Sonidos\\Trueno.wav\" }\n"
                     "}\n"
                     "Diapositiva { }\n");
    const auto& slides = show->getSlides();
    ASSERT_EQ(slides.size(), 2u);
    const TSlide& first = *slides[0];
    // Slides are chained through next, and the last slide's next is null.
    EXPECT_EQ(first.next, slides[1].get());
    // A freshly loaded show stands on its first slide.
    EXPECT_EQ(show->getCurrent(), &first);
    ASSERT_NE(first.image, nullptr);
    EXPECT_EQ(first.image->getWidth(), 64);
    EXPECT_FLOAT_EQ(first.duration, 2.5f);
    EXPECT_TRUE(first.transparent);
    EXPECT_FLOAT_EQ(first.colorStart.g, 0.5f);
    EXPECT_FLOAT_EQ(first.colorStart.a, 0.0f);
    EXPECT_FLOAT_EQ(first.colorEnd.a, 0.25f);
    EXPECT_FLOAT_EQ(first.posStart[0], -0.25f);
    EXPECT_FLOAT_EQ(first.posEnd[0], 0.5f);
    ASSERT_EQ(first.captions.size(), 1u);
    EXPECT_STREQ(first.captions[0].text.CStr(), "Hace mucho tiempo");
    // The caption's two numbers are its start and end, so 0.5 2 ends at 2.
    EXPECT_FLOAT_EQ(first.captions[0].end, 2.0f);
    ASSERT_EQ(first.sounds.size(), 1u);
    EXPECT_FLOAT_EQ(first.sounds[0].time, 1.5f);
    EXPECT_FALSE(first.sounds[0].played);
    // Loading asks the sound system for every sound once, before anything plays.
    EXPECT_EQ(sound.asked, std::vector<std::string>{"Sonidos\\Trueno.wav"});
    EXPECT_EQ(sound.voices, (std::map<std::string, int32_t>{{"Sonidos\\Trueno.wav", 1}}));

    const TSlide& second = *slides[1];
    EXPECT_EQ(second.next, nullptr);
    EXPECT_EQ(second.image, nullptr);
    EXPECT_FLOAT_EQ(second.duration, 0.0f);
    EXPECT_FALSE(second.transparent);
    EXPECT_FLOAT_EQ(second.colorStart.r, 1.0f);
    EXPECT_FLOAT_EQ(second.colorEnd.a, 1.0f);
    // With no Mapa line there is no map to load at the end.
    EXPECT_EQ(show->getMap(), nullptr);
}

// The first slide lasts 0 s: Ya.wav, due at 0, plays before the slide is left, while Luego.wav,
// due at 0.5, lies past the slide's end and never plays; the whole 0.01 s step carries into the
// second slide.
TEST_F(PresentationTest, ZeroTimeSlideIsLeftInItsFirstStepAfterItsTimeZeroSounds) {
    auto show = Load("Diapositiva { Tiempo 0\n"
                     "  Ambientacion { 0 0 0 \"Sonidos\\Ya.wav\" }\n"
                     "  Ambientacion { 0.5 0 0 \"Sonidos\\Luego.wav\" } }\n"
                     "Diapositiva { Tiempo 1 }\n");
    show->Update(0.01f);
    EXPECT_EQ(sound.played, std::vector<std::string>{"Sonidos\\Ya.wav@1"});
    EXPECT_EQ(show->getCurrent(), show->getSlides()[1].get());
    EXPECT_NEAR(show->getElapsed(), 0.01f, 1e-6f);
    EXPECT_TRUE(host.log.empty());
}

// One step of 1 s uses 0.5 s on the first slide and 0.2 s on the second, leaving 0.3 s in the
// third; B.wav belongs to a slide passed within that step, so it does not play.
TEST_F(PresentationTest, SlidesPassedWithinOneStepPlayNoneOfTheirSounds) {
    auto show = Load("Diapositiva { Tiempo 0.5 }\n"
                     "Diapositiva { Tiempo 0.2 Ambientacion { 0 0 0 \"Sonidos\\B.wav\" } }\n"
                     "Diapositiva { Tiempo 5 Ambientacion { 0.35 0 0 \"Sonidos\\C.wav\" }\n"
                     "  Ambientacion { 0.1 0 0 \"Sonidos\\Falta.wav\" } }\n");
    // Even the third slide's Falta.wav, due at 0.1, is not played in this step, although 0.3 s of
    // the slide have already run.
    show->Update(1.0f);
    EXPECT_EQ(show->getCurrent(), show->getSlides()[2].get());
    EXPECT_NEAR(show->getElapsed(), 0.3f, 1e-5f);
    EXPECT_TRUE(sound.played.empty());
    // The next step plays what is due in the slide now shown, once; a sound whose file was
    // missing is passed over silently.
    show->Update(0.1f);
    // At 0.4 s both C.wav and Falta.wav are due; the second step, at 0.5 s, plays nothing again.
    show->Update(0.1f);
    EXPECT_EQ(sound.played, std::vector<std::string>{"Sonidos\\C.wav@1"});
    EXPECT_TRUE(show->getCurrent()->sounds[1].played);
}

// Each case loads a 10 s slide followed by a 500 s one and takes one step of 0.01 s with the given
// keys held or pressed.
TEST_F(PresentationTest, ControlsSetTheSpeedAndEscapeEndsTheShow) {
    struct Case {
        const char* name;
        bool any;
        bool escape;
        bool escapePressed;
        float elapsed; // after one step of 0.01 s, when the show goes on
        bool ends;
    };
    // A held key makes one 0.01 s step count as 0.08 s, eight times the normal pace.
    const Case cases[] = {
        {"no key", false, false, false, 0.01f, false},
        {"any key held", true, false, false, 0.08f, false},
        {"escape held", true, true, false, 0.0f, true},
        {"escape pressed", true, false, true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by all cases, so its log is emptied before each one.
        host.log.clear();
        // Held, Escape runs the show past its 510 s at once; pressed, it ends it wherever it is.
        auto show = Load("Diapositiva { Tiempo 10 }\nDiapositiva { Tiempo 500 }\n");
        // Controls are reset first so that no key set by an earlier case is still held.
        host.controls = TControls{};
        host.controls.any = c.any;
        host.controls.escape = c.escape;
        host.controls.escapePressed = c.escapePressed;
        show->Update(0.01f);
        if (c.ends) {
            EXPECT_EQ(host.log, (std::vector<std::string>{"StopMusic", "OpenMainMenu"}));
            EXPECT_TRUE(show->isFinished());
        } else {
            EXPECT_TRUE(host.log.empty());
            EXPECT_EQ(show->getCurrent(), show->getSlides()[0].get());
            EXPECT_NEAR(show->getElapsed(), c.elapsed, 1e-6f);
        }
    }
}

// Each show is stepped to its end; the host's calls from loading onwards must match, in order.
TEST_F(PresentationTest, EndOfShowLoadsTheNamedMapOrOpensTheMenu) {
    struct Case {
        const char* text;
        std::vector<std::string> log; // the host's calls from loading to the end
    };
    // Music starts, looping, as soon as the show loads; when Mapa appears twice the later name is
    // the one loaded; an empty show ends at the first step.
    const Case cases[] = {
        {"Musica \"Musica\\Fin.mid\" Diapositiva { Tiempo 1 }",
         {"PlayMusic Musica\\Fin.mid loop", "StopMusic", "OpenMainMenu"}},
        {"Mapa \"Mapas\\Uno.txt\" Diapositiva { Tiempo 1 } mapa \"Mapas\\Dos.txt\"",
         {"StopMusic", "LoadLevel Mapas\\Dos.txt"}},
        {"", {"StopMusic", "OpenMainMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.log.clear();
        auto show = Load(c.text);
        // Two steps of 0.6 s add up to 1.2 s, past the single slide's 1 s.
        show->Update(0.6f);
        show->Update(0.6f);
        // The end is handed over once, however often the host steps a finished show.
        show->Update(0.6f);
        EXPECT_EQ(host.log, c.log);
        // A finished show has no current slide.
        EXPECT_EQ(show->getCurrent(), nullptr);
    }
}

TEST_F(PresentationTest, HostMayDestroyTheShowWhenItEnds) {
    // Its LoadLevel destroys the show while the show is still inside its own Update.
    class DestroyingHost : public FakeHost {
    public:
        using FakeHost::FakeHost;
        void LoadLevel(const char* map) override {
            show.reset(); // the map name must not live in the destroyed show
            FakeHost::LoadLevel(map);
        }
        std::unique_ptr<TPresentation> show;
    };
    dir.Write("Presentaciones/Prueba.pre", "Mapa \"Mapas\\Uno.txt\" Diapositiva { Tiempo 0 }");
    DestroyingHost owner(display);
    owner.show = std::make_unique<TPresentation>(display, sound, owner);
    owner.show->Load(SHOW);
    // A raw pointer is kept because owner.show is reset during the call below.
    TPresentation* show = owner.show.get();
    // The single slide lasts 0 s, so this first step ends the show and calls LoadLevel from inside
    // Update.
    show->Update(0.01f);
    EXPECT_EQ(owner.show, nullptr);
    EXPECT_EQ(owner.log.back(), "LoadLevel Mapas\\Uno.txt");
}

// An opaque slide draws its picture at full strength and lays a rectangle in the slide's current
// colour over it, with opacity 1 minus the colour's alpha; the 64 x 32 picture centred on 640 x
// 480 spans x 288 to 352 and y 224 to 256.
TEST_F(PresentationTest, ZeroOpacityCoversAnOpaquePictureWithPlainColour) {
    auto show = Load("Diapositiva { Foto \"Graficos\\Blanca.png\" Tiempo 2\n"
                     "  Color_Inicial (0 0 1 0) Color_Final (1 1 1 1) }\n");
    show->Draw();
    auto draws = display.callsOf(TDrawCall::DRAW, "Graficos\\Blanca.png");
    auto fills = display.callsOf(TDrawCall::FILL_RECT);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].alpha, 1.0f);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].clipRect.x1, 288);
    EXPECT_EQ(fills[0].clipRect.y1, 224);
    EXPECT_EQ(fills[0].clipRect.x2, 352);
    EXPECT_EQ(fills[0].clipRect.y2, 256);
    EXPECT_FLOAT_EQ(fills[0].colour.r, 0.0f);
    EXPECT_FLOAT_EQ(fills[0].colour.b, 1.0f);
    EXPECT_FLOAT_EQ(fills[0].colour.a, 1.0f);
    EXPECT_EQ(Pixel(320, 240), 0xFF0000FFu); // plain blue where the white picture lies

    // Half-way the veil is half gone; at the end none is laid.
    display.calls.clear();
    // After 1 s of 2 the colour is half-way, (0.5, 0.5, 1, 0.5), so the rectangle has red 0.5 and
    // opacity 1 - 0.5 = 0.5.
    show->Update(1.0f);
    show->Draw();
    fills = display.callsOf(TDrawCall::FILL_RECT);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NEAR(fills[0].colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(fills[0].colour.a, 0.5f, 1e-5f);
    display.calls.clear();
    // At 2 s alpha reaches 1, so no rectangle is laid and only the picture is drawn.
    show->Update(1.0f);
    show->Draw();
    EXPECT_TRUE(display.callsOf(TDrawCall::FILL_RECT).empty());
    EXPECT_EQ(display.callsOf(TDrawCall::DRAW, "Graficos\\Blanca.png").size(), 1u);
}

// A transparent slide lays no rectangle; instead the picture is drawn with the colour's alpha, is
// skipped while that alpha is 0, and is drawn at no more than 1.
TEST_F(PresentationTest, TransparentSlideFadesThePictureItself) {
    struct Case {
        float at; // seconds into the slide
        int32_t draws;
        float alpha;
    };
    // Opacity runs from 0 to 2 over 2 s, so it passes 1 half-way.
    const Case cases[] = {{0.0f, 0, 0.0f}, {0.5f, 1, 0.5f}, {1.5f, 1, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        auto show = Load("Diapositiva { Foto \"Graficos\\Blanca.png\" Tiempo 2 Transparente\n"
                         "  Color_Inicial (1 1 1 0) Color_Final (1 1 1 2) }\n");
        show->Update(c.at);
        display.calls.clear();
        show->Draw();
        auto draws = display.callsOf(TDrawCall::DRAW, "Graficos\\Blanca.png");
        EXPECT_TRUE(display.callsOf(TDrawCall::FILL_RECT).empty());
        ASSERT_EQ(static_cast<int32_t>(draws.size()), c.draws);
        if (c.draws > 0) {
            EXPECT_NEAR(draws[0].alpha, c.alpha, 1e-5f);
        }
    }
}

// The picture's centre sits at the screen centre plus the position times the screen size; for
// example 0.5 0 puts the centre at x 320 + 320 = 640, and the 40 x 20 picture's corner at 620,
// 230.
TEST_F(PresentationTest, PositionsAreCentreOffsetsInScreenFractions) {
    struct Case {
        const char* positions;
        float at;
        int32_t x;
        int32_t y;
    };
    // The picture is 40 x 20 on a 640 x 480 screen.
    const Case cases[] = {
        {"", 0.0f, 300, 230},                       // (0, 0) centres it
        {"Posicion_Inicial 0.5 0", 0.0f, 620, 230}, // centre on the right edge
        {"Posicion_Inicial 0 0 Posicion_Final 0.5 -0.25", 1.0f, 460, 170}, // half-way
        {"Posicion_Inicial -0.5 0.5", 0.0f, -20, 470},                     // left and bottom edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions);
        auto show = Load(std::string("Diapositiva { Foto \"Graficos\\Roja.png\" Tiempo 2 ") +
                         c.positions + " }");
        show->Update(c.at);
        display.calls.clear();
        show->Draw();
        auto draws = display.callsOf(TDrawCall::DRAW, "Graficos\\Roja.png");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].x, c.x);
        EXPECT_EQ(draws[0].y, c.y);
    }
}

// The caption runs from 1 s to 2 s: its grey band shows a little before and after that window,
// fading to and from full opacity 0.6, while the text is drawn only inside the window.
TEST_F(PresentationTest, CaptionShowsItsTextInsideItsWindowAndItsBandAroundIt) {
    struct Case {
        float at;
        bool band;
        float bandOpacity; // when the band is full grown
        bool text;
    };
    const Case cases[] = {
        {0.5f, false, 0.0f, false}, {0.85f, true, 0.0f, false}, {1.5f, true, 0.6f, true},
        {2.15f, true, 0.0f, false}, {2.5f, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        auto show = Load("Diapositiva { Tiempo 5 Titulo { 1 2 \"Hola\" } }");
        show->Update(c.at);
        display.calls.clear();
        show->Draw();
        auto fills = display.callsOf(TDrawCall::FILL_RECT);
        ASSERT_EQ(fills.size(), c.band ? 1u : 0u);
        if (c.band) {
            // The band is centred on the screen's width and on y 392.
            EXPECT_EQ(fills[0].clipRect.x1 + fills[0].clipRect.x2, 640);
            EXPECT_EQ(fills[0].clipRect.y1 + fills[0].clipRect.y2, 2 * 392);
            EXPECT_FLOAT_EQ(fills[0].colour.r, 0.2f);
            EXPECT_GT(fills[0].colour.a, 0.0f);
            EXPECT_LE(fills[0].colour.a, 0.6f);
            if (c.bandOpacity > 0.0f) {
                EXPECT_FLOAT_EQ(fills[0].colour.a, c.bandOpacity);
            } else {
                EXPECT_LT(fills[0].colour.a, 0.6f);
            }
        }
        auto glyphs = display.callsOf(TDrawCall::DRAW_REGION, FONT_IMAGE);
        if (c.text) {
            ASSERT_EQ(glyphs.size(), 4u);
            // Four glyphs centred on x 320 put the first 8 pixels left of the centre, so the text
            // is 16 pixels wide.
            EXPECT_EQ(glyphs[0].x, 320 - 8);
            EXPECT_EQ(glyphs[0].y, 390);
        } else {
            EXPECT_TRUE(glyphs.empty());
        }
    }
}

// Unknown keywords, at the top or inside a slide, are reported with the show's name; faults in the
// syntax itself keep the script reader's code and text; a missing picture is named on its own.
TEST_F(PresentationTest, FormatErrorsNameTheFileOrTheScriptPlace) {
    struct Case {
        const char* text;
        int32_t code;
        const char* message; // null: the script reader's own text
    };
    const Case cases[] = {
        {"Diapositiva { Tiempo 1 }\nPausa 3\n", ERR_BAD_DATA, SHOW},
        {"Diapositiva { Tiempo 1 Zoom 2 }\n", ERR_BAD_DATA, SHOW},
        {"Diapositiva Tiempo 1 }\n", ERR_SCRIPT_CHAR, nullptr},
        {"Diapositiva { Color_Inicial 1 1 1 1 ) }\n", ERR_SCRIPT_CHAR, nullptr},
        {"Diapositiva { Color_Final (1 1 1 1 }\n", ERR_SCRIPT_CHAR, nullptr},
        {"Diapositiva { Titulo 1 2 \"x\" }\n", ERR_SCRIPT_CHAR, nullptr},
        {"Diapositiva { Ambientacion { 0 0 0 \"a.wav\" }\n", ERR_SCRIPT_END, nullptr},
        {"Diapositiva { Tiempo abc }\n", ERR_SCRIPT_FLOAT, nullptr},
        {"Diapositiva { Ambientacion { 0 0 x \"a.wav\" } }\n", ERR_SCRIPT_INT, nullptr},
        {"Mapa\n", ERR_SCRIPT_END, nullptr},
        {"Diapositiva { Foto \"Graficos\\Blanca.png\" Foto \"Graficos\\Nada.png\" }",
         ERR_FILE_NOT_FOUND, "Graficos\\Nada.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("Presentaciones/Prueba.pre", c.text);
        // A new show per case, so each failed load releases what it took when it goes out of
        // scope.
        TPresentation show(display, sound, host);
        try {
            show.Load(SHOW);
            ADD_FAILURE() << "no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code);
            if (c.message != nullptr) {
                EXPECT_STREQ(error.GetText(), c.message);
            }
        }
    }
    // Every picture taken before a failure was given back.
    EXPECT_EQ(display.findSurface("Graficos\\Blanca.png"), nullptr);

    TPresentation missing(display, sound, host);
    try {
        // A show file that does not exist is reported as bad data under its own name.
        missing.Load("Presentaciones\\Nada.pre");
        ADD_FAILURE() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        EXPECT_STREQ(error.GetText(), "Presentaciones\\Nada.pre");
    }
}

// A second Foto in one slide replaces the first, whose surface is released at once; the second
// goes when the show is destroyed at the end of the block.
TEST_F(PresentationTest, ASecondPictureInOneSlideReleasesTheFirst) {
    {
        auto show =
            Load("Diapositiva { Foto \"Graficos\\Blanca.png\" Foto \"Graficos\\Roja.png\" }");
        EXPECT_EQ(show->getSlides()[0]->image->getWidth(), 40);
        EXPECT_EQ(display.findSurface("Graficos\\Blanca.png"), nullptr);
        EXPECT_NE(display.findSurface("Graficos\\Roja.png"), nullptr);
    }
    EXPECT_EQ(display.findSurface("Graficos\\Roja.png"), nullptr);
}

// Loads each of the game's shows from the built pack, checks that its slides, captions and sounds
// are consistent, then plays it to the end and saves one frame.
TEST(PresentationPackTest, TheGamesShowsLoadAndPlayFromThePack) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path()); // no loose file may stand in for a pack entry
    TPackDisplay pack(PACK_PATH);
    // With no pack built the test is skipped or failed, as VORN_SKIP_OR_FAIL decides.
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    struct Case {
        const char* file;
        size_t pictures; // at least this many different pictures
        const char* map; // null: back to the menu
        const char* end; // the host's last call
        const char* shot;
    };
    const Case cases[] = {
        {"Presentaciones\\Intro.pre", 8, "Mapas\\Valle1.txt", "LoadLevel Mapas\\Valle1.txt",
         "intro.png"},
        {"Presentaciones\\GameOver.pre", 1, nullptr, "OpenMainMenu", "gameover.png"},
        // The chapters' shows.
        {"Presentaciones\\Laguna.pre", 4, "Mapas\\Laguna1.txt", "LoadLevel Mapas\\Laguna1.txt",
         "laguna.png"},
        {"Presentaciones\\Desierto.pre", 4, "Mapas\\Desierto1.txt",
         "LoadLevel Mapas\\Desierto1.txt", "desierto.png"},
        {"Presentaciones\\Bosque.pre", 4, "Mapas\\Bosque1.txt", "LoadLevel Mapas\\Bosque1.txt",
         "bosque.png"},
        // The volcano's maps come later, so its show ends in the menu.
        {"Presentaciones\\Volcan.pre", 4, nullptr, "OpenMainMenu", "volcan.png"},
    };
    // A name counts as in the pack when the pack's own file system can open it.
    auto inPack = [&](const std::string& name) {
        return pack.files.Open(name.c_str(), "rb") != nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TSoundLog sound;
        FakeHost host(*pack.display);
        TPresentation show(*pack.display, sound, host);
        try {
            show.Load(c.file);
        } catch (const TError& error) {
            ADD_FAILURE() << "TError " << error.GetCode() << ": " << error.GetText();
            continue;
        }
        if (c.map == nullptr) {
            EXPECT_EQ(show.getMap(), nullptr);
        } else {
            ASSERT_NE(show.getMap(), nullptr);
            EXPECT_STREQ(show.getMap(), c.map);
        }
        // One music for the whole show, looping, from the pack.
        const std::string prefix = "PlayMusic ";
        const std::string suffix = " loop";
        // Right after loading, the only host call is the start of the music.
        ASSERT_EQ(host.log.size(), 1u);
        const std::string& call = host.log[0];
        ASSERT_TRUE(call.starts_with(prefix) && call.ends_with(suffix)) << call;
        // The music's name is what lies between the prefix and the suffix.
        EXPECT_TRUE(inPack(call.substr(prefix.size(), call.size() - prefix.size() - suffix.size())))
            << call;

        // Every slide shows a picture for some time; captions and sounds fall inside it (a
        // sound timed past its slide would never play) and every caption fits the screen.
        TFont* font = host.GetFont();
        ASSERT_NE(font, nullptr);
        // Pictures are counted by surface, so two slides on the same surface count once.
        std::set<const TSurface*> pictures;
        size_t sounds = 0;
        for (const auto& slide : show.getSlides()) {
            ASSERT_NE(slide->image, nullptr);
            pictures.insert(slide->image);
            EXPECT_LE(slide->image->getWidth(), 640);
            EXPECT_LE(slide->image->getHeight(), 480);
            EXPECT_GT(slide->duration, 0.0f);
            for (const TCaption& caption : slide->captions) {
                SCOPED_TRACE(caption.text.CStr());
                EXPECT_LT(caption.start, caption.end);
                EXPECT_LE(caption.end, slide->duration);
                int32_t width = 0;
                // The caption must have some width and fit the 640-pixel screen.
                font->Measure(&width, nullptr, "%s", caption.text.CStr());
                EXPECT_GT(width, 0);
                EXPECT_LE(width, 640);
            }
            for (const TSlideSound& effect : slide->sounds) {
                EXPECT_LE(effect.time, slide->duration);
                ++sounds;
            }
        }
        // The case gives the fewest different pictures the show may use.
        EXPECT_GE(pictures.size(), c.pictures);
        for (const std::string& name : sound.asked) {
            EXPECT_TRUE(inPack(name)) << name << " is not in the pack";
        }

        // Played at its own pace the show sounds every effect once and ends where it should.
        host.log.clear();
        // The step cap stands for 1000 s of play, so a show that never ends fails here instead of
        // hanging.
        for (int32_t step = 0; step < 100000 && !show.isFinished(); ++step) {
            show.Update(0.01f);
            // Step 250 is about 2.5 s into the show.
            if (step == 250) {
                // A frame with a caption up, to be looked at beside the test program.
                ASSERT_TRUE(pack.display->beginFrame());
                pack.display->clear(TColor{0.15f, 0.31f, 0.48f, 1.0f});
                show.Draw();
                pack.display->endFrame();
                TImage image;
                ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/" + c.shot, image));
                // A picture and its caption, not the plain background: many colours.
                std::set<uint32_t> colours;
                // Every second pixel in each direction is sampled to count colours.
                for (int32_t y = 0; y < image.GetHeight(); y += 2) {
                    for (int32_t x = 0; x < image.GetWidth(); x += 2) {
                        colours.insert(PixelAt(image, x, y));
                    }
                }
                EXPECT_GT(colours.size(), 64u) << c.shot << " shows almost nothing";
            }
        }
        // Every effect of every slide plays exactly once over the whole show.
        EXPECT_EQ(sound.played.size(), sounds);
        // Playing the show through stops the music and then hands over its end once.
        EXPECT_EQ(host.log, (std::vector<std::string>{"StopMusic", c.end}));
    }
}

} // namespace

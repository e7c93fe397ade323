// The built pack: every file the front end opens is there and loads, every character of the
// game's own texts has a glyph in the font that draws it, and two builds give the same bytes.
#include "engine/core/error.h"
#include "engine/res/file_system.h"
#include "engine/res/font.h"
#include "engine/res/script_reader.h"
#include "fixtures.h"
#include "recording_display.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum Kind { IMAGE, ANIMATION, FONT, SOUND, MUSIC, LIST };

struct ManifestEntry {
    const char* name;
    Kind kind;
};

// Every name the front end opens: the game object, the level banners, the tally, the HUD, the
// menus and their background, the hi-score screen, and the hero's and items' shared sounds.
// A name added to the program is added here, so a missing file fails this test instead of
// ending a game.
const std::vector<ManifestEntry>& Manifest() {
    static const std::vector<ManifestEntry> manifest = {
        {"Guis.txt", LIST},
        {"Bosses.txt", LIST},
        {"Principal.txt", LIST},
        {"Graficos\\Guis\\Ombra.png", IMAGE},
        {"Graficos\\Guis\\Listo.png", IMAGE},
        {"Graficos\\Guis\\Ohno.png", IMAGE},
        {"Graficos\\Guis\\DeNuevo.png", IMAGE},
        {"Graficos\\Guis\\WellDone.png", IMAGE},
        {"Graficos\\Guis\\HiScores.png", IMAGE},
        {"Graficos\\Guis\\Titulo.png", IMAGE},
        {"Graficos\\Guis\\Puntero.png", IMAGE},
        {"Graficos\\Guis\\Volumen.png", IMAGE},
        {"Graficos\\Guis\\Estrella1.png", IMAGE},
        {"Graficos\\Guis\\Estrella2.png", IMAGE},
        {"Graficos\\Guis\\MarcoEnergia.png", IMAGE},
        {"Graficos\\Guis\\MarcoEnergiaDios.png", IMAGE},
        {"Graficos\\Guis\\MarcoPuntos.png", IMAGE},
        {"Graficos\\Guis\\Energia.png", IMAGE},
        {"Graficos\\Guis\\Vida.png", IMAGE},
        {"Graficos\\Items\\Piedras.png", IMAGE},
        {"Graficos\\Items\\Boomerangs.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_a.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_b.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_c.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_d.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_e.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_f.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_g.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_h.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_i.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_j.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_k.png", IMAGE},
        {"Graficos\\Reloj.ani", ANIMATION},
        {"Fuentes\\Tarvo.txt", FONT},
        {"Fuentes\\KnobbyPine.txt", FONT},
        {"Sonidos\\Puntos.wav", SOUND},
        {"Sonidos\\Yeah.wav", SOUND},
        {"Sonidos\\Caer.wav", SOUND},
        {"Sonidos\\Vida.wav", SOUND},
        {"Sonidos\\Mover.wav", SOUND},
        {"Sonidos\\Elegir.wav", SOUND},
        {"Sonidos\\Tipea.wav", SOUND},
        {"Sonidos\\Reloj.wav", SOUND},
        {"Sonidos\\Arroja.wav", SOUND},
        {"Sonidos\\Salta.wav", SOUND},
        {"Sonidos\\Herir.wav", SOUND},
        {"Sonidos\\Muere.wav", SOUND},
        {"Sonidos\\Splash.wav", SOUND},
        {"Sonidos\\Recoge.wav", SOUND},
        {"Sonidos\\Choca.wav", SOUND},
        {"Sonidos\\ChocaMetal.wav", SOUND},
        {"Sonidos\\Resorte.wav", SOUND},
        {"Musica\\Intro.mid", MUSIC},
        {"Musica\\Gana.mid", MUSIC},
        {"Musica\\Pierde.mid", MUSIC},
        {"Musica\\PasarABonus.mid", MUSIC},
        {"Musica\\Valle.mid", MUSIC},
        {"Musica\\Laguna.mid", MUSIC},
    };
    return manifest;
}

std::string ReadAll(TStream& stream) {
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The pack opened as the game opens it, with a display that makes surfaces of the pictures.
class PackTest : public testing::Test {
protected:
    PackTest() : cwd(dir.Path()) {
        files.AddSearchPath("");
        EXPECT_TRUE(files.AddPack(PACK_PATH)) << PACK_PATH;
        files.AddSearchPath("");
        files.AddSearchPath("Datos\\");
        display = std::make_unique<TRecordingDisplay>(files);
        for (const char* list : {"Guis.txt", "Bosses.txt", "Principal.txt"}) {
            display->getResourceManager().LoadResourceList(list);
        }
    }

    void ExpectImage(const char* name) {
        try {
            TSurface* image = display->GetImage(name);
            ASSERT_NE(image, nullptr) << name;
            EXPECT_GT(image->getWidth(), 0) << name;
            EXPECT_GT(image->getHeight(), 0) << name;
            display->Release(image);
        } catch (const TError& error) {
            ADD_FAILURE() << name << ": error " << error.GetCode() << " " << error.GetText();
        }
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
};

TEST_F(PackTest, HoldsEveryFileTheFrontEndOpens) {
    for (const ManifestEntry& entry : Manifest()) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<TStream> stream = files.Open(entry.name, "rb");
        if (entry.kind == IMAGE) {
            ExpectImage(entry.name); // an atlas entry, so no file of its own is needed
            continue;
        }
        ASSERT_NE(stream, nullptr) << entry.name << " is not in the pack";
        const std::string bytes = ReadAll(*stream);
        switch (entry.kind) {
        case SOUND:
            ASSERT_GE(bytes.size(), 44u);
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(bytes[20], 1) << "PCM";
            EXPECT_EQ(bytes[34], 16) << "16 bits";
            EXPECT_LT(Le32(bytes, 4), 22050u * 2 * 3) << "a sound effect is short";
            break;
        case MUSIC:
            EXPECT_EQ(bytes.substr(0, 4), "MThd");
            EXPECT_NE(bytes.find("MTrk"), std::string::npos);
            EXPECT_NE(bytes.find('\x99'), std::string::npos) << "drums on channel 10";
            break;
        case FONT: {
            TFont* font = display->LoadFont(entry.name);
            ASSERT_NE(font, nullptr);
            EXPECT_NE(font->getImage(), nullptr);
            EXPECT_GT(font->GetLineHeight(), 0);
            break;
        }
        case ANIMATION: {
            // Every frame of every animation is an image the manager can give.
            TMemoryStream text(entry.name,
                               reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                               static_cast<int32_t>(bytes.size()), false);
            TScriptReader reader(&text);
            int frames = 0;
            while (!reader.AtEnd()) {
                const std::string token = reader.GetToken();
                if (token.find('\\') != std::string::npos) {
                    ExpectImage(token.c_str());
                    ++frames;
                }
                reader.Advance();
            }
            EXPECT_EQ(frames, 10) << "the clock's ten frames";
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(PackTest, FontsDrawEveryCharacterOfTheGamesTexts) {
    struct Case {
        const char* font;
        std::vector<std::string> texts;
    };
    // Typed user names and hi-score names may hold any printable Latin-1 character.
    std::string latin1;
    for (int c = 32; c < 256; ++c) {
        if (c < 127 || c > 160) {
            latin1 += static_cast<char>(c);
        }
    }
    const std::vector<Case> cases = {
        {"Fuentes\\Tarvo.txt",
         {"Presents", "Out of time!", "FPS : 60.00", "0123456789:", "1st2nd3rd4th5th", "Vorn",
          "Energy bonus:", "PERFECT!:", "Time bonus:", "Accuracy bonus:", "Items collected: 3/7",
          "Total bonus:", "First goal on this level!", "Best mark performed", "by: Tarvo",
          "Hello Vorn, (Go to Users menu if not)", "Name field is empty!",
          "This name is already used by other user", latin1}},
        {"Fuentes\\KnobbyPine.txt", {"Play",       "Users",
                                     "Options",    "Exit",
                                     "Sound",      "Music",
                                     "Mode",       "Back",
                                     "New Game",   "Tutorial",
                                     "Difficulty", "Resume Game",
                                     "User",       "See Hi-Scores",
                                     "New user",   "Delete user",
                                     "Name",       "Ok",
                                     "Cancel",     "Continue",
                                     "End Game",   "Continue Game",
                                     "Easy",       "Normal",
                                     "Hard",       "Full Screen",
                                     "Window",     "Tarvo Cumbo Brisco Drago Ardel",
                                     "0123456789", latin1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        TFont* font = display->LoadFont(c.font);
        ASSERT_NE(font, nullptr);
        for (const std::string& text : c.texts) {
            for (char ch : text) {
                int32_t width = 0;
                font->GetGlyphSize(&width, nullptr, static_cast<uint8_t>(ch));
                EXPECT_GT(width, 0)
                    << "no glyph for code " << static_cast<int>(static_cast<uint8_t>(ch))
                    << " in \"" << text << "\"";
            }
        }
    }
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A second content build in a folder of its own, from the same sources with the same tools,
// gives the same pack, byte for byte.
TEST(ContentBuild, TwoBuildsGiveTheSamePack) {
    TempDir dir;
    const std::string build = dir.Path() + "/content";
    const TToolRun configure =
        RunTool(CMAKE_PATH, {"-S", CONTENT_SOURCE, "-B", build, "-G", CMAKE_GENERATOR_NAME,
                             std::string("-DVORN_ATLAS=") + ATLAS_PATH,
                             std::string("-DVORN_FONTGEN=") + FONTGEN_PATH,
                             std::string("-DVORN_PPK=") + PPK_PATH});
    ASSERT_EQ(configure.code, 0) << configure.out << configure.err;
    const TToolRun made = RunTool(CMAKE_PATH, {"--build", build, "-j", "2"});
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    const std::string first = FileBytes(PACK_PATH);
    const std::string second = FileBytes(build + "/Datos.ppk");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the two packs differ";
}

} // namespace

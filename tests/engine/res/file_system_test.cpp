/*
 * Tests how TFileSystem finds names among loose files and the Datos.ppk pack, how a separate data
 * folder is searched, that nothing is found until a search path is added, how MountGameData fails
 * without a usable pack, and how ResolveDiskPath matches names without regard to case. Each test
 * builds a scratch tree with TempDir, fills packs with PackRecord and enters the tree through
 * WorkingDirectory before it creates the TFileSystem, because relative names are resolved against
 * the working directory. In these tests AddSearchPath and SetDataFolder are always called before
 * MountGameData.
 */
#include "engine/res/file_system.h"

#include "engine/core/error.h"
#include "engine/res/disk_path.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace {

// Sizes the string from GetSize and fills it with one Read, so it expects the stream to be at its
// start and to deliver every byte in that call. An empty stream gives an empty string.
std::string ReadAll(TStream& stream) {
    std::string content(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(content.data(), stream.GetSize());
    return content;
}

} // namespace

TEST(TFileSystem, SearchOrderOverDiskAndPack) {
    TempDir dir;
    dir.Write("Datos.ppk", PackRecord("Datos\\Mapas\\X.txt", "pack Datos X") +
                               PackRecord("Mapas\\Y.txt", "pack Y") +
                               PackRecord("Datos\\Z.txt", "pack Datos Z") +
                               PackRecord("Z.txt", "pack Z") + PackRecord("W.txt", "pack W"));
    dir.Write("Datos/Mapas/X.txt", "disk Datos X");
    dir.Write("Mapas/Y.txt", "disk Y");
    dir.Write("Z.txt", "disk Z");
    dir.Write("Graficos/guis/Puntero.PNG", "disk pointer");
    // Declared before files, so the old working directory comes back only after files has been
    // destroyed.
    WorkingDirectory here(dir.Path());

    TFileSystem files;
    // The empty prefix makes the working folder itself a search location. Without it Open finds
    // nothing, as NothingIsFoundWithoutAPrefix shows.
    files.AddSearchPath("");
    files.MountGameData();

    struct Case {
        const char* name;
        const char* content; // null: found nowhere
        const char* streamName;
    };
    const Case cases[] = {
        {"Mapas\\X.txt", "disk Datos X", "Mapas\\X.txt"},
        {"Mapas\\Y.txt", "disk Y", "Mapas\\Y.txt"},
        {"Z.txt", "pack Datos Z", "Datos\\Z.txt"},
        {"W.txt", "pack W", "W.txt"},
        {"w.TXT", "pack W", "w.TXT"},
        {"Graficos\\Guis\\puntero.png", "disk pointer", "Graficos\\Guis\\puntero.png"},
        {"Nada.txt", nullptr, nullptr},
        {"Mapas", nullptr, nullptr}, // a directory is not a file
    };
    for (const Case& c : cases) {
        auto stream = files.Open(c.name, "rb");
        if (c.content == nullptr) {
            EXPECT_EQ(stream, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(stream, nullptr) << c.name;
        EXPECT_EQ(ReadAll(*stream), c.content) << c.name;
        // Checked only for found files, since the loop continues before this point for the missing
        // ones.
        EXPECT_STREQ(stream->GetName(), c.streamName) << c.name;
    }
    // A null name gives a null stream.
    EXPECT_EQ(files.Open(nullptr, "rb"), nullptr);
}

TEST(TFileSystem, AnInstalledDataFolderIsSearchedLikeTheWorkingFolder) {
    // The pack and its loose overrides live in the data folder; the working folder holds only
    // the player's files.
    TempDir dir;
    dir.Write("share/Datos.ppk", PackRecord("Datos\\Z.txt", "pack Datos Z") +
                                     PackRecord("W.txt", "pack W") + PackRecord("V.txt", "pack V"));
    dir.Write("share/Datos/Mapas/X.txt", "data Datos X");
    dir.Write("share/V.txt", "data V");
    dir.Write("home/saved.dat", "users");
    dir.Write("home/W.txt", "home W");
    // Only home becomes the working folder; the pack and its overrides are reached solely through
    // the data folder set below.
    WorkingDirectory here(dir.Path() + "/home");

    TFileSystem files;
    files.AddSearchPath("");
    // Set before MountGameData, which then looks for Datos.ppk in this folder rather than in the
    // working folder.
    files.SetDataFolder(dir.Path() + "/share/");
    files.MountGameData();
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"Mapas\\X.txt", "data Datos X"}, // loose in the data folder's Datos
        {"Z.txt", "pack Datos Z"},        // the pack's own names keep their prefixes
        {"V.txt", "data V"},              // a loose file overrides the pack
        {"W.txt", "pack W"},              // the pack comes before the working folder
        {"saved.dat", "users"},           // the player's files from the working folder
    };
    for (const Case& c : cases) {
        auto stream = files.Open(c.name, "rb");
        ASSERT_NE(stream, nullptr) << c.name;
        EXPECT_EQ(ReadAll(*stream), c.content) << c.name;
    }

    // A fresh instance, so the mount above does not affect it. Its data folder does not exist, so
    // no pack can be found.
    TFileSystem missing;
    missing.SetDataFolder(dir.Path() + "/nowhere/");
    EXPECT_THROW(missing.MountGameData(), TError);
}

TEST(TFileSystem, NothingIsFoundWithoutAPrefix) {
    TempDir dir;
    dir.Write("a.txt", "a");
    WorkingDirectory here(dir.Path());
    TFileSystem files;
    // a.txt is present in the working folder, yet with no search path added Open returns null.
    EXPECT_EQ(files.Open("a.txt", "rt"), nullptr);
    files.AddSearchPath("");
    EXPECT_NE(files.Open("a.txt", "rt"), nullptr);
}

TEST(TFileSystem, GameDataNeedsItsPack) {
    TempDir dir;
    WorkingDirectory here(dir.Path());
    TFileSystem files;
    struct Case {
        std::string packBytes; // empty name: no file at all
        bool present;
        const char* text;
    };
    // The first case has no pack file at all. The second has a record whose leading word, the name
    // length in PackRecordRaw's layout, claims 100 bytes while only one byte follows.
    const Case cases[] = {
        {"", false, "Can't open Datos.ppk"},
        {LittleEndian32(100) + "x", true, "Pack file fail"},
    };
    // The cases share one TFileSystem and one folder, in order: the first relies on the folder
    // still being empty, and only the second writes Datos.ppk.
    for (const Case& c : cases) {
        if (c.present) {
            dir.Write("Datos.ppk", c.packBytes);
        }
        try {
            files.MountGameData();
            // Reached only if MountGameData returned instead of throwing.
            ADD_FAILURE() << c.text;
        } catch (const TError& error) {
            // Both failures carry code 9, so only the text tells them apart.
            EXPECT_EQ(error.GetCode(), 9);
            EXPECT_STREQ(error.GetText(), c.text);
        }
    }
}

TEST(DiskPath, ResolvesEachComponentWithoutCase) {
    TempDir dir;
    dir.Write("Graficos/Guis/Puntero.png", "x");
    WorkingDirectory here(dir.Path());
    struct Case {
        const char* name;
        const char* resolved;
    };
    // Each component is matched against what exists, ignoring case, and takes the spelling found
    // on disk. Once a component is missing (Nuevo.png, Otro), the requested spelling is kept from
    // there on. Backslashes always become slashes, and a name with no match at all, such as
    // system.cfg, comes back as given.
    const Case cases[] = {
        {"Graficos\\Guis\\Puntero.png", "Graficos/Guis/Puntero.png"},
        {"GRAFICOS\\guis\\puntero.PNG", "Graficos/Guis/Puntero.png"},
        {"graficos\\guis\\Nuevo.png", "Graficos/Guis/Nuevo.png"},
        {"graficos\\Otro\\Nuevo.png", "Graficos/Otro/Nuevo.png"},
        {"system.cfg", "system.cfg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDiskPath(c.name), c.resolved) << c.name;
    }
}

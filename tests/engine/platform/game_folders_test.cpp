/*
 * Checks ChooseGameFolders, which decides where the game reads its data and keeps its
 * configuration and the player's files. It works from the working folder, the program folder, the
 * home folder and the XDG settings. CreateGameFolders then makes those folders. A pack in the
 * working folder, or no installed layout, gives a portable setup in which every folder is empty
 * and files stay in the working folder. Only a program whose pack sits in the installed share path
 * gets separate folders.
 */
#include "engine/platform/game_folders.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A scratch machine: a home, a working folder, an installed prefix and a build tree.
class GameFoldersTest : public testing::Test {
protected:
    // The program in prefix/games finds its pack under prefix/share/games, which is the installed
    // layout. The build tree's program has a pack in a sibling data folder, and the lonely program
    // has none.
    void SetUp() override {
        root.Write("home/.keep", "");
        root.Write("work/notes.txt", "");
        root.Write("prefix/games/vorn", "program");
        root.Write("prefix/share/games/vorn/Datos.ppk", "pack");
        root.Write("build/app/vorn", "program");
        root.Write("build/data/Datos.ppk", "pack");
        root.Write("lonely/bin/vorn", "program");
    }

    // Absolute path of a file or folder inside the scratch root.
    std::string At(const std::string& relative) const { return root.Path() + "/" + relative; }

    TFolderSetting Setting(const std::string& program) const {
        TFolderSetting setting;
        setting.workingFolder = At("work");
        setting.programFolder = At(program);
        // The setting points into the fixture's home string, so it must not outlive the fixture.
        setting.home = home.c_str();
        return setting;
    }

    TempDir root;
    // Declared after root, so root already exists when this initialiser calls At.
    std::string home = At("home");
};

TEST_F(GameFoldersTest, InstalledUsesTheDataBesideTheProgramAndTheXdgFolders) {
    struct Case {
        const char* xdgConfig;
        const char* xdgData;
        std::string config;
        std::string user;
    };
    const std::string configHome = At("cfg");
    const std::string dataHome = At("data");
    // XDG folders are used only when set to an absolute path. Unset, empty or relative values fall
    // back to .config and .local/share under home. Each chosen folder ends with a slash.
    const Case cases[] = {
        {nullptr, nullptr, At("home/.config/vorn/"), At("home/.local/share/vorn/")},
        {configHome.c_str(), dataHome.c_str(), At("cfg/vorn/"), At("data/vorn/")},
        {"", "", At("home/.config/vorn/"), At("home/.local/share/vorn/")}, // empty: unset
        {"relative/cfg", "relative", At("home/.config/vorn/"), At("home/.local/share/vorn/")},
    };
    for (const Case& c : cases) {
        TFolderSetting setting = Setting("prefix/games");
        setting.xdgConfigHome = c.xdgConfig;
        setting.xdgDataHome = c.xdgData;
        const TGameFolders folders = ChooseGameFolders(setting);
        EXPECT_FALSE(folders.portable);
        EXPECT_EQ(folders.data, At("prefix/share/games/vorn/"));
        EXPECT_EQ(folders.config, c.config);
        EXPECT_EQ(folders.user, c.user);
    }
}

TEST_F(GameFoldersTest, AWorkingFolderHoldingThePackKeepsEverything) {
    root.Write("work/Datos.ppk", "pack");
    // A pack in the working folder wins over any program folder, installed or not.
    for (const char* program : {"prefix/games", "build/app", "lonely/bin"}) {
        const TGameFolders folders = ChooseGameFolders(Setting(program));
        EXPECT_TRUE(folders.portable) << program;
        EXPECT_EQ(folders.data, "") << program;
        EXPECT_EQ(folders.config, "") << program;
        EXPECT_EQ(folders.user, "") << program;
    }
}

TEST_F(GameFoldersTest, NoPackAnywhereStaysInTheWorkingFolder) {
    // The game then says it cannot open the pack, as it always has; a build tree's program is
    // not taken for an installed one.
    EXPECT_TRUE(ChooseGameFolders(Setting("lonely/bin")).portable);
    EXPECT_TRUE(ChooseGameFolders(Setting("build/app")).portable);
    TFolderSetting unknown = Setting("prefix/games");
    // An unknown program folder leaves no installed data to find.
    unknown.programFolder.clear();
    EXPECT_TRUE(ChooseGameFolders(unknown).portable);
}

TEST_F(GameFoldersTest, WithoutAHomeThePlayersFilesStayInTheWorkingFolder) {
    TFolderSetting setting = Setting("prefix/games");
    // Without a home the data is still found beside the program, but the configuration and
    // player's folders fall back to empty, which is the working folder.
    setting.home = nullptr;
    const TGameFolders folders = ChooseGameFolders(setting);
    EXPECT_EQ(folders.data, At("prefix/share/games/vorn/"));
    EXPECT_EQ(folders.config, "");
    EXPECT_EQ(folders.user, "");
}

TEST_F(GameFoldersTest, FoldersAreCreatedAndAFileInTheWayIsReported) {
    TGameFolders folders = ChooseGameFolders(Setting("prefix/games"));
    std::string failed;
    // The configuration and player's folders are made, and making them again over existing folders
    // still succeeds.
    ASSERT_TRUE(CreateGameFolders(folders, failed));
    EXPECT_TRUE(std::filesystem::is_directory(folders.config));
    EXPECT_TRUE(std::filesystem::is_directory(folders.user));
    ASSERT_TRUE(CreateGameFolders(folders, failed)) << "existing folders are fine";

    root.Write("blocked", "a file where a folder should be");
    // A path through an existing file cannot be made, and failed then names the folder that could
    // not be created.
    folders.user = At("blocked/vorn/");
    EXPECT_FALSE(CreateGameFolders(folders, failed));
    EXPECT_EQ(failed, folders.user);
}

} // namespace

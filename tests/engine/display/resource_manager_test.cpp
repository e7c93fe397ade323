/*
 * Tests how the display shares images by name, reads resource lists that place named pictures
 * inside an atlas, and reports missing or faulty input. The fixture writes TGA pictures and list
 * text into a scratch directory that serves as the working directory, and a recording display
 * reads them through the file system. Each GetImage hands out a reference that a later Release
 * gives back, and findSurface shows which names are still cached. A cached name's picture is freed
 * at its last Release. An atlas lives as long as any sub-image cut from it.
 */
#include "fixtures.h"
#include "recording_display.h"

#include "engine/core/error.h"
#include "engine/display/resource_manager.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Images and lists are files in a scratch working directory, read through the file system
// into the recording display.
class ResourceManagerTest : public testing::Test {
protected:
    // dir is declared before cwd, so the scratch directory exists before cwd is built from its
    // path.
    ResourceManagerTest() : cwd(dir.Path()) {
        // The empty search path leaves names relative, so they are found in the scratch working
        // directory.
        files.AddSearchPath("");
        display = std::make_unique<TRecordingDisplay>(files);
    }

    // A TGA picture of one colour; relative uses slashes.
    void WriteImage(const std::string& relative, int32_t width, int32_t height) {
        // dir.Write returns the full path of the relative name. The empty text it writes is then
        // replaced by the saved picture.
        const std::string path = dir.Write(relative, "");
        TImage image;
        // 24 bits per pixel. Only the width and height matter to these tests.
        ASSERT_TRUE(image.Create(width, height, 24));
        ASSERT_TRUE(image.Save(path.c_str()));
    }

    void WriteText(const std::string& relative, const std::string& text) {
        dir.Write(relative, text);
    }

    // Calls f, which must throw TError with this code and text.
    template <typename F>
    void ExpectError(F f, int32_t code, const char* text) {
        // Returning without a throw is a recorded failure. A throw of any type other than TError
        // reaches gtest as an error.
        try {
            f();
            ADD_FAILURE() << "no error; expected code " << code << " " << text;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), code);
            EXPECT_STREQ(error.GetText(), text);
        }
    }

    // Compares the four edge fields. The tests' numbers treat x2 and y2 as ends one past the last
    // pixel.
    static bool SameRect(const TRect& a, const TRect& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    }

    // Members are destroyed in reverse order: display goes before the files it reads through, and
    // the working directory is restored before the scratch directory goes.
    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
};

} // namespace

TEST_F(ResourceManagerTest, SameNameIsOneImageUntilItsLastReleaseThenLoadsAfresh) {
    WriteImage("Graficos/Sol.tga", 8, 4);
    TSurface* first = display->GetImage("Graficos\\Sol.tga");
    TSurface* second = display->GetImage("Graficos\\Sol.tga");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two requests for one name give one picture holding two references.
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(first->getWidth(), 8);

    // Dropping one of two references keeps the picture cached under its name.
    display->Release(first);
    EXPECT_EQ(display->findSurface("Graficos\\Sol.tga"), second);
    display->Release(second);
    EXPECT_EQ(display->findSurface("Graficos\\Sol.tga"), nullptr);

    // No deferred cache: the third request reads the file again.
    WriteImage("Graficos/Sol.tga", 5, 3);
    // The file was rewritten at 5 x 3, so a width of 5 proves a fresh read, with a count starting
    // again at 1.
    TSurface* third = display->GetImage("Graficos\\Sol.tga");
    EXPECT_EQ(third->getWidth(), 5);
    EXPECT_EQ(third->getRefCount(), 1);
    display->Release(third);
}

TEST_F(ResourceManagerTest, NamesDifferingInLetterCaseFindTheSameImage) {
    WriteImage("Graficos/Sol.tga", 8, 4);
    TSurface* image = display->GetImage("Graficos\\Sol.tga");
    // The lookup ignores letter case in every part of the path, and it still counts one more
    // reference on the same picture.
    TSurface* upper = display->GetImage("GRAFICOS\\SOL.tga");
    EXPECT_EQ(upper, image);
    EXPECT_EQ(image->getRefCount(), 2);
    display->Release(upper);
    display->Release(image);
}

TEST_F(ResourceManagerTest, NullNameGivesNoImage) {
    // A null name gives null rather than throwing, and Release accepts null.
    EXPECT_EQ(display->GetImage(nullptr), nullptr);
    display->Release(nullptr); // ignored
}

TEST_F(ResourceManagerTest, ListEntryBeatsAFileOfTheSameNameAndDrawsFromTheAtlas) {
    WriteImage("Graficos/Atlas.tga", 64, 32);
    WriteImage("Graficos/Guis/Boton.tga", 3, 3);
    // The separators are whatever the list's notation puts there: never looked at.
    WriteText("Guis.txt", "# atlas pictures\n"
                          "\"Graficos\\Atlas.tga\" {\n"
                          "  \"Graficos\\Guis\\Boton.tga\" = 4 2 20 10 ; : 5 3 19 9 ,\n"
                          "  \"Graficos\\Guis\\Otro.tga\" x 0 0 1 1 y z 0 0 1 1 w\n"
                          "}\n");
    // The list is read now, but its atlas is not loaded yet; see the test on the last sub-image
    // below.
    display->LoadResourceList("Guis.txt");
    // Boton.tga also exists as a 3 x 3 file. Getting a TSubSurface back, asked for in lower case,
    // shows that the list entry is chosen over the file.
    TSurface* button = display->GetImage("graficos\\guis\\boton.tga");
    auto* sub = dynamic_cast<TSubSurface*>(button);
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->getName(), "Graficos\\Guis\\Boton.tga"); // cached under the entry's name
    EXPECT_STREQ(sub->getParent().getName(), "Graficos\\Atlas.tga");
    // Sizes come from the cut rectangle 4 2 20 10: 20 - 4 = 16 wide and 10 - 2 = 8 high. The
    // second rectangle becomes the clip rectangle.
    EXPECT_EQ(sub->getWidth(), 16);
    EXPECT_EQ(sub->getHeight(), 8);
    EXPECT_TRUE(SameRect(sub->getSubRect(), TRect{4, 2, 20, 10}));
    EXPECT_TRUE(SameRect(sub->getClipRect(), TRect{5, 3, 19, 9}));

    // Drawn at (10, 20): the atlas draws its region, clipped to the entry's clip rectangle.
    display->calls.clear();
    // Drawing the sub-image records a single region draw of the atlas at the same position. The
    // sub-image is not drawn as a picture of its own.
    button->draw(10, 20, false, false, 1.0f);
    ASSERT_EQ(display->calls.size(), 1u);
    const TDrawCall& call = display->calls[0];
    EXPECT_EQ(call.kind, TDrawCall::DRAW_REGION);
    EXPECT_EQ(call.surface, "Graficos\\Atlas.tga");
    EXPECT_EQ(call.x, 10);
    EXPECT_EQ(call.y, 20);
    EXPECT_TRUE(SameRect(call.subRect, TRect{4, 2, 20, 10}));
    EXPECT_TRUE(SameRect(call.clipRect, TRect{5, 3, 19, 9}));
    display->Release(button);
}

TEST_F(ResourceManagerTest, TheListLoadedLastWins) {
    WriteImage("Uno.tga", 32, 32);
    WriteImage("Dos.tga", 32, 32);
    WriteText("Guis.txt", "\"Uno.tga\" { \"Comun.png\" = 0 0 4 4 , , 0 0 4 4 . }\n");
    WriteText("Bosses.txt", "\"Dos.tga\" { \"Comun.png\" = 0 0 6 6 , , 0 0 6 6 . }\n");
    display->LoadResourceList("Guis.txt");
    display->LoadResourceList("Bosses.txt");
    // Both lists name Comun.png. The parent Dos.tga and the width 6 come from Bosses.txt, the one
    // read second.
    auto* sub = dynamic_cast<TSubSurface*>(display->GetImage("Comun.png"));
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->getParent().getName(), "Dos.tga");
    EXPECT_EQ(sub->getWidth(), 6);
    display->Release(sub);
}

TEST_F(ResourceManagerTest, AListOfALoadedNameIsNotReadAgain) {
    WriteImage("Uno.tga", 32, 32);
    WriteText("Guis.txt", "\"Uno.tga\" { \"A.png\" = 0 0 4 4 , , 0 0 4 4 . }\n");
    display->LoadResourceList("Guis.txt");
    WriteText("Guis.txt", "\"Uno.tga\" { \"B.png\" = 0 0 4 4 , , 0 0 4 4 . }\n");
    // The rewritten file is skipped because a list of this name, in any letter case, was already
    // read. So A.png stays and B.png is never known.
    display->LoadResourceList("GUIS.TXT");
    TSurface* a = display->GetImage("A.png");
    EXPECT_EQ(a->getWidth(), 4);
    display->Release(a);
    // ERR_FILE_NOT_FOUND carries the name that was asked for.
    ExpectError([&] { display->GetImage("B.png"); }, ERR_FILE_NOT_FOUND, "B.png");
}

TEST_F(ResourceManagerTest, LastSubImageOfAnAtlasTakesTheAtlasWithIt) {
    WriteImage("Graficos/Atlas.tga", 64, 32);
    WriteText("Principal.txt", "\"Graficos\\Atlas.tga\" {\n"
                               " \"A.png\" = 0 0 8 8 , , 0 0 8 8 .\n"
                               " \"B.png\" = 8 0 16 8 , , 8 0 16 8 .\n"
                               "}\n");
    // A list only records its entries. The atlas picture is found when an entry is first
    // requested.
    display->LoadResourceList("Principal.txt");
    // A list does not load its atlas until an entry is asked for.
    EXPECT_EQ(display->findSurface("Graficos\\Atlas.tga"), nullptr);

    TSurface* a = display->GetImage("A.png");
    TSurface* atlas = display->findSurface("Graficos\\Atlas.tga");
    ASSERT_NE(atlas, nullptr);
    // The count holds only the sub-image's reference. The test itself took none, since findSurface
    // adds no reference.
    EXPECT_EQ(atlas->getRefCount(), 1); // held by the sub-image alone, and alive
    TSurface* b = display->GetImage("B.png");
    EXPECT_EQ(atlas->getRefCount(), 2);

    display->Release(a);
    EXPECT_EQ(display->findSurface("Graficos\\Atlas.tga"), atlas);
    display->Release(b);
    // Releasing the last sub-image also frees its atlas and removes both names from the cache.
    EXPECT_EQ(display->findSurface("Graficos\\Atlas.tga"), nullptr);
    EXPECT_EQ(display->findSurface("B.png"), nullptr);
}

TEST_F(ResourceManagerTest, NamesFoundNowhereAreCodeEightWithTheName) {
    WriteText("Rota.txt", "\"Graficos\\NoHay.tga\" { \"Hueco.png\" = 0 0 4 4 , , 0 0 4 4 . }\n");
    display->LoadResourceList("Rota.txt");
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    // The error text names what was missing. For a list entry that is the atlas, not the entry
    // asked for.
    const Case cases[] = {
        {[&] { display->GetImage("Graficos\\Fantasma.png"); }, "Graficos\\Fantasma.png"},
        {[&] { display->LoadResourceList("NoExiste.txt"); }, "NoExiste.txt"},
        // An entry whose atlas is missing names the atlas.
        {[&] { display->GetImage("Hueco.png"); }, "Graficos\\NoHay.tga"},
        {[&] { display->GetSubImageOf("Graficos\\NoHay.tga", "X.png", {}, {}); },
         "Graficos\\NoHay.tga"},
    };
    for (const Case& c : cases) {
        ExpectError(c.call, ERR_FILE_NOT_FOUND, c.text);
    }
    // An entry whose atlas failed to load leaves nothing cached under its name.
    EXPECT_EQ(display->findSurface("Hueco.png"), nullptr);
}

TEST_F(ResourceManagerTest, FaultyListsRaiseTheReadersErrorAndAreNotKept) {
    WriteImage("Uno.tga", 32, 32);
    struct Case {
        const char* text;
        int32_t code;
    };
    const Case cases[] = {
        {"\"Uno.tga\" { \"A.png\" = 0 0 4 4 , , 0 0 4 4 .\n", ERR_SCRIPT_END}, // no brace
        {"\"Uno.tga\" { \"A.png\" = 0 0 4 4 , , 0 0 4\n", ERR_SCRIPT_END},
        {"\"Uno.tga\" { \"A.png\" = 0 0 cuatro 4 , , 0 0 4 4 . }\n", ERR_SCRIPT_INT},
        {"\"Uno.tga\" { \"A.png\" = 0 0 4 4 , 0 0 4 4 . }\n", ERR_SCRIPT_INT}, // one separator
        {"\"Uno.tga\"\n", ERR_SCRIPT_END},
        // A size beyond 32 bits is refused with the list's name.
        {"\"Uno.tga\" { \"A.png\" = -2000000000 0 2000000000 4 , , 0 0 4 4 . }\n", ERR_BAD_DATA},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        // Each case needs a new list name, because a name that was already read is skipped and
        // would throw nothing.
        const std::string name = "Lista" + std::to_string(n++) + ".txt";
        WriteText(name, c.text);
        try {
            // The code comes from the list reader. The text is always the list's name, even for
            // the size check: -2000000000 to 2000000000 is 4000000000 wide, past 32 bits.
            display->LoadResourceList(name.c_str());
            ADD_FAILURE() << c.text;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code) << c.text;
            EXPECT_STREQ(error.GetText(), name.c_str()) << c.text;
        }
        // Entries read before the fault are dropped with the list.
        ExpectError([&] { display->GetImage("A.png"); }, ERR_FILE_NOT_FOUND, "A.png");
    }
    // No failed list is kept at all.
    EXPECT_EQ(display->getResourceManager().getResourceLists(), nullptr);
}

TEST_F(ResourceManagerTest, EmptyListAndSeveralGroupsRead) {
    WriteImage("Uno.tga", 32, 32);
    WriteImage("Dos.tga", 32, 32);
    WriteText("Vacia.txt", "# nothing but a comment\n");
    WriteText("Grupos.txt", "\"Uno.tga\" { }\n"
                            "\"Uno.tga\" { \"A.png\" = 0 0 4 4 , , 0 0 4 4 . }\n"
                            "\"Dos.tga\" [ \"B.png\" = 0 0 2 2 , , 0 0 2 2 . }\n");
    // A list with only a comment adds nothing and raises no error.
    display->LoadResourceList("Vacia.txt");
    display->LoadResourceList("Grupos.txt");
    TSurface* a = display->GetImage("A.png");
    TSurface* b = display->GetImage("B.png");
    // Each entry's parent is the atlas named in its own group.
    EXPECT_STREQ(dynamic_cast<TSubSurface&>(*a).getParent().getName(), "Uno.tga");
    EXPECT_STREQ(dynamic_cast<TSubSurface&>(*b).getParent().getName(), "Dos.tga");
    display->Release(a);
    display->Release(b);
}

TEST_F(ResourceManagerTest, AnAtlasNamedLikeItsOwnEntryIsItsFile) {
    // Resolving the atlas through the lists again would never end.
    WriteImage("Ciclo.tga", 16, 16);
    WriteImage("Otro.tga", 16, 16);
    WriteText("Ciclo.txt", "\"Ciclo.tga\" { \"Ciclo.tga\" = 0 0 4 4 , , 0 0 4 4 . }\n"
                           "\"Otro.tga\" { \"Anillo.tga\" = 0 0 2 2 , , 0 0 2 2 . }\n"
                           "\"Anillo.tga\" { \"Otro.tga\" = 0 0 3 3 , , 0 0 3 3 . }\n");
    display->LoadResourceList("Ciclo.txt");
    // Ciclo.tga is both a file and its own entry. Asking for it gives the 16-wide file, so
    // resolving the atlas does not go back through the lists to this entry.
    TSurface* self = display->GetImage("Ciclo.tga");
    // One name is one image: the file, which the entry's cut would share a name with.
    EXPECT_EQ(dynamic_cast<TSubSurface*>(self), nullptr);
    EXPECT_EQ(self->getWidth(), 16);
    EXPECT_EQ(self->getRefCount(), 1);
    display->Release(self);
    // A ring of two lists ends where a name has no file.
    ExpectError([&] { display->GetImage("Anillo.tga"); }, ERR_FILE_NOT_FOUND, "Anillo.tga");
}

TEST_F(ResourceManagerTest, SubImageOfAHeldParentIsCachedByName) {
    WriteImage("Uno.tga", 32, 32);
    TSurface* parent = display->GetImage("Uno.tga");
    // Making a sub-image takes one reference on the parent it is cut from.
    TSurface* sub = display->GetSubImage(parent, "Trozo", {1, 1, 5, 5}, {1, 1, 5, 5});
    EXPECT_EQ(parent->getRefCount(), 2);
    // A second request under the same name in another letter case returns the cached sub-image.
    // Its new rectangles are ignored: the width stays 5 - 1 = 4.
    EXPECT_EQ(display->GetSubImage(parent, "TROZO", {0, 0, 9, 9}, {0, 0, 9, 9}), sub);
    EXPECT_EQ(sub->getRefCount(), 2);
    EXPECT_EQ(sub->getWidth(), 4);
    display->Release(sub);
    display->Release(sub);
    // Two releases of the sub-image free it and give back its hold on the parent.
    EXPECT_EQ(parent->getRefCount(), 1);
    display->Release(parent);
}

TEST_F(ResourceManagerTest, DestroyingTheDisplayFreesUnheldImagesAndLists) {
    WriteImage("Uno.tga", 32, 32);
    WriteText("Guis.txt", "\"Uno.tga\" { \"A.png\" = 0 0 4 4 , , 0 0 4 4 . }\n");
    display->LoadResourceList("Guis.txt");
    TSurface* a = display->GetImage("A.png");
    display->Release(a);
    // Releasing the only sub-image already freed the atlas. The list itself is still loaded when
    // the display goes.
    EXPECT_EQ(display->findSurface("Uno.tga"), nullptr);
    display.reset(); // the sanitizer build sees anything left behind
}

#include "app/web_page.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WritePage(const fs::path& dir) {
    fs::create_directories(dir / "docs");
    std::ofstream(dir / "docs" / "index.html") << "<html></html>";
}

TEST(WebPage, FileUrlEscapesWhatBrowsersMisread) {
    struct Case {
        const char* path;
        const char* url;
    };
    const Case cases[] = {
        {"/game/docs/index.html", "file:///game/docs/index.html"},
        {"/my games/Vorn's/index.html", "file:///my%20games/Vorn%27s/index.html"},
        {"/a/./b/../c#1?.html", "file:///a/c%231%3F.html"},
        {"/caf\xc3\xa9/x.html", "file:///caf%C3%A9/x.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUrl(c.path), c.url) << c.path;
    }
}

TEST(WebPage, PageBesideTheProgramComesFirstThenTheSources) {
    TempDir temp;
    const fs::path program = fs::path(temp.Path()) / "bin dir";
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(program);
    fs::create_directories(source);

    EXPECT_EQ(FindWebPageUrl(program, source), "");
    WritePage(source);
    EXPECT_EQ(FindWebPageUrl(program, source), FileUrl(source / "docs" / "index.html"));
    WritePage(program);
    const std::string url = FindWebPageUrl(program, source);
    EXPECT_EQ(url, FileUrl(program / "docs" / "index.html"));
    EXPECT_NE(url.find("bin%20dir/docs/index.html"), std::string::npos) << url;
    // A folder named like the page is not the page.
    const fs::path odd = fs::path(temp.Path()) / "odd";
    fs::create_directories(odd / "docs" / "index.html");
    EXPECT_EQ(FindWebPageUrl(odd, ""), "");
}

TEST(WebPage, TheGameFindsItsOwnPage) {
    // In the build tree the program has no docs/ beside it, so the sources' page is used.
    const std::string url = GameWebPageUrl();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_NE(url.find("/docs/index.html"), std::string::npos) << url;
}

} // namespace

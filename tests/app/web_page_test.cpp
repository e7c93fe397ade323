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

TEST(WebPage, TheFirstFolderHoldingThePageGivesIt) {
    TempDir temp;
    const fs::path data = fs::path(temp.Path()) / "share" / "games" / "vorn";
    const fs::path program = fs::path(temp.Path()) / "bin dir";
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(data);
    fs::create_directories(program);
    fs::create_directories(source);
    const std::vector<fs::path> folders = {data, program, source};

    EXPECT_EQ(FindWebPageUrl(folders), "");
    WritePage(source);
    EXPECT_EQ(FindWebPageUrl(folders), FileUrl(source / "docs" / "index.html"));
    WritePage(program);
    const std::string url = FindWebPageUrl(folders);
    EXPECT_EQ(url, FileUrl(program / "docs" / "index.html"));
    EXPECT_NE(url.find("bin%20dir/docs/index.html"), std::string::npos) << url;
    // Installed, the page lies beside the pack.
    WritePage(data);
    EXPECT_EQ(FindWebPageUrl(folders), FileUrl(data / "docs" / "index.html"));
    // An empty folder is passed over, and a folder named like the page is not the page.
    const fs::path odd = fs::path(temp.Path()) / "odd";
    fs::create_directories(odd / "docs" / "index.html");
    EXPECT_EQ(FindWebPageUrl({fs::path(), odd}), "");
}

TEST(WebPage, TheGameFindsItsOwnPage) {
    // In the build tree the program has no docs/ beside it, so the sources' page is used.
    const std::string url = GameWebPageUrl();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_NE(url.find("/docs/index.html"), std::string::npos) << url;
}

} // namespace

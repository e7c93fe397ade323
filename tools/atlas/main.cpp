// atlas, the atlas packer: packs PNG pictures into atlas pages and writes their resource list.
#include "engine/core/error.h"
#include "tools/atlas/atlas_packer.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These values are the exit statuses promised in USAGE.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAULT = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "Usage: atlas [--max-size N] [--padding N] OUT_DIR LIST BASE ROOT PICTURE.png...\n"
    "\n"
    "Packs the pictures into atlas pages and writes, below OUT_DIR:\n"
    "  LIST              the resource list (for example Guis.txt)\n"
    "  BASE0.png, ...    the pages; BASE is a game name with backslashes\n"
    "                    (for example Graficos\\Atlas\\Guis)\n"
    "Each picture is named in the list by its path below ROOT with backslashes\n"
    "(ROOT/Graficos/Guis/Puntero.png is Graficos\\Guis\\Puntero.png).\n"
    "Pages left over from an earlier, larger run of the same BASE are removed.\n"
    "\n"
    "  --max-size N      largest page side in pixels (default 1024)\n"
    "  --padding N       transparent pixels around each picture (default 2)\n"
    "  --help            this text\n"
    "\n"
    "Exit status: 0 success, 1 failure (unreadable picture, a picture larger than a page,\n"
    "a file that cannot be written), 2 wrong usage.\n";

std::string ToDiskPath(std::string name) {
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

// generic_string uses forward slashes on every platform, and they become the game's backslashes,
// so Graficos/Guis/Puntero.png is named Graficos\Guis\Puntero.png.
std::string ToGameName(const fs::path& relative) {
    std::string name = relative.generic_string();
    for (char& c : name) {
        if (c == '/') {
            c = '\\';
        }
    }
    return name;
}

// Accepts text only when std::stol reads all of it and the value lies within low and high; "12px",
// "" or a number beyond long's range all give false, the last two through the caught exception.
bool ParseSize(const std::string& text, int32_t low, int32_t high, int32_t& out) {
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        if (used != text.size() || value < low || value > high) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Run(const std::string& outDir, const std::string& listName, const std::string& baseName,
        const std::string& root, const std::vector<std::string>& inputs, int32_t maxSize,
        int32_t padding) {
    // Root and inputs are made absolute and normalised by text alone, before the working directory
    // changes below, so both keep the meaning the caller gave them.
    const fs::path rootPath = fs::absolute(root).lexically_normal();
    std::vector<TAtlasPicture> pictures;
    for (const std::string& input : inputs) {
        const fs::path path = fs::absolute(input).lexically_normal();
        const fs::path relative = path.lexically_relative(rootPath);
        // A path outside ROOT gives a relative path starting with "..", and an empty one when no
        // relative path exists; either is refused.
        if (relative.empty() || *relative.begin() == "..") {
            std::cerr << "atlas: " << input << " is not below " << root << "\n";
            return EXIT_FAULT;
        }
        TAtlasPicture picture;
        picture.name = ToGameName(relative);
        picture.image = LoadPicture(path.string());
        pictures.push_back(std::move(picture));
    }
    const std::vector<TAtlasPage> pages = TAtlasPacker(maxSize, padding).Pack(std::move(pictures));

    // Pages are saved under their relative names from OUT_DIR: the PNG writer records the name
    // it was given, and the pack must not depend on where the build folder is.
    fs::create_directories(outDir);
    // From here on the process works inside outDir, so the page and list names, being relative,
    // land below it.
    fs::current_path(outDir);
    // Indices below the page count are written; from the count on, files with the next indices are
    // removed one by one until fs::remove finds none, so pages left by an earlier, larger run go.
    for (size_t index = 0;; ++index) {
        const std::string page = ToDiskPath(AtlasPageName(baseName, index));
        if (index < pages.size()) {
            // A base with no folder has an empty parent path, so the current directory is used.
            fs::create_directories(fs::path(page).parent_path().empty()
                                       ? fs::path(".")
                                       : fs::path(page).parent_path());
            if (!pages[index].image.Save(page.c_str())) {
                std::cerr << "atlas: cannot write " << page << "\n";
                return EXIT_FAULT;
            }
        } else if (!fs::remove(page)) {
            break;
        }
    }
    const std::string listPath = ToDiskPath(listName);
    if (!fs::path(listPath).parent_path().empty()) {
        fs::create_directories(fs::path(listPath).parent_path());
    }
    // Binary mode writes the list's newlines unchanged on every platform; trunc replaces an
    // earlier list.
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    WriteResourceList(list, baseName, pages);
    list.close();
    // close flushes first, so the stream's state covers a failed open, write or flush.
    if (!list) {
        std::cerr << "atlas: cannot write " << listPath << "\n";
        return EXIT_FAULT;
    }
    std::cout << "atlas: " << inputs.size() << " pictures on " << pages.size() << " page"
              << (pages.size() == 1 ? "" : "s") << " in " << listName << "\n";
    return EXIT_OK;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    int32_t maxSize = 1024;
    int32_t padding = 2;
    // Options may come before, between or after the operands; any other word is an operand, kept
    // in order.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return EXIT_OK;
        }
        if (arg == "--max-size" || arg == "--padding") {
            const bool isMax = arg == "--max-size";
            // The ternaries pick the range and the variable: --max-size takes 16 to 8192 into
            // maxSize, and --padding 0 to 64 into padding; a missing value is also a usage error.
            if (i + 1 >= argc || !ParseSize(argv[i + 1], isMax ? 16 : 0, isMax ? 8192 : 64,
                                            isMax ? maxSize : padding)) {
                std::cerr << "atlas: " << arg << " needs a number in range\n" << USAGE;
                return EXIT_USAGE;
            }
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::cerr << "atlas: unknown option " << arg << "\n" << USAGE;
            return EXIT_USAGE;
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() < 5) {
        std::cerr << "atlas: OUT_DIR, LIST, BASE, ROOT and at least one picture are needed\n"
                  << USAGE;
        return EXIT_USAGE;
    }
    // Operands from the fifth on are the pictures; TError and other exceptions, filesystem ones
    // included, end as a failure with their text.
    try {
        return Run(operands[0], operands[1], operands[2], operands[3],
                   std::vector<std::string>(operands.begin() + 4, operands.end()), maxSize,
                   padding);
    } catch (const TError& error) {
        std::cerr << "atlas: " << error.GetText() << "\n";
        return EXIT_FAULT;
    } catch (const std::exception& error) {
        std::cerr << "atlas: " << error.what() << "\n";
        return EXIT_FAULT;
    }
}

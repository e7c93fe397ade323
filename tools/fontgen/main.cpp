// fontgen, the font generator: renders a font face into a glyph picture and a bitmap font file.
#include "engine/core/error.h"
#include "tools/fontgen/font_renderer.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The three exit codes match the exit status that USAGE lists, and every return from main uses one
// of them.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAULT = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "Usage: fontgen [options] FACE SIZE OUT_DIR FONT IMAGE\n"
    "\n"
    "Renders the face (a TrueType or OpenType file) at SIZE pixels and writes, below OUT_DIR,\n"
    "the font file FONT (for example Fuentes\\Tarvo.txt) and the glyph picture IMAGE (for\n"
    "example Fuentes\\Tarvo.png), which the font file names. Every printable ASCII character\n"
    "and every Latin-1 character the face has is drawn; a character it lacks gets no record.\n"
    "\n"
    "  --outline N              outline width in pixels (default 2, 0 for none)\n"
    "  --shadow DX DY           drop shadow offset in pixels (default 2 2)\n"
    "  --tracking N             pixels added to every advance (default 0; may be negative)\n"
    "  --fill RRGGBB            fill colour at the top of the letters (default ffffff)\n"
    "  --fill-bottom RRGGBB     fill colour at the baseline (default: the top colour)\n"
    "  --outline-colour RRGGBB  (default 281810)\n"
    "  --shadow-colour RRGGBBAA (default 00000078)\n"
    "  --help                   this text\n"
    "\n"
    "Exit status: 0 success, 1 failure (face cannot be read, file cannot be written),\n"
    "2 wrong usage.\n";

// Accepts text only when stol consumes all of it and the value lies in [low, high], and leaves out
// untouched otherwise. An empty string, which is what a missing option value arrives as, makes
// stol throw, so it fails here, as do "3px" and "99" against the 0 to 16 range.
bool ParseInt(const std::string& text, int32_t low, int32_t high, int32_t& out) {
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

// Demands exactly six hex digits, or eight when withAlpha is set, so stoul can neither stop early
// nor overflow. The alpha byte is the lowest when present, and the shift moves the colour bytes
// above it: "11223344" gives r 0x11, g 0x22, b 0x33 and a 0x44, while "112233" gives the same
// colour with a 255.
bool ParseColour(const std::string& text, bool withAlpha, TRgba& out) {
    if (text.size() != (withAlpha ? 8u : 6u) ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long value = std::stoul(text, nullptr, 16);
    const int shift = withAlpha ? 8 : 0;
    out.r = static_cast<uint8_t>(value >> (16 + shift));
    out.g = static_cast<uint8_t>(value >> (8 + shift));
    out.b = static_cast<uint8_t>(value >> shift);
    out.a = withAlpha ? static_cast<uint8_t>(value) : 255;
    return true;
}

// Turns the backslash-separated names that the font file uses into paths the file system splits
// into folders, so "Fuentes\Tarvo.png" becomes Fuentes/Tarvo.png on disk.
std::string ToDiskPath(std::string name) {
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

// Prints the problem and then the whole usage text to standard error, and returns the usage exit
// code so that callers can return it directly.
int Usage(const std::string& problem) {
    std::cerr << "fontgen: " << problem << "\n" << USAGE;
    return EXIT_USAGE;
}

} // namespace

int main(int argc, char** argv) {
    TFontStyle style;
    // Records whether --fill-bottom appeared, so that a later --fill does not replace it. The
    // bottom is copied from the top only after every option has been read.
    bool bottomGiven = false;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Gives the argument offset places past i, or an empty string past the end of the line,
        // which every parser below rejects.
        auto value = [&](int offset) -> std::string {
            return i + offset < argc ? argv[i + offset] : "";
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return EXIT_OK;
        } else if (arg == "--outline") {
            if (!ParseInt(value(1), 0, 16, style.outline)) {
                return Usage("--outline needs a width from 0 to 16");
            }
            ++i;
        } else if (arg == "--tracking") {
            if (!ParseInt(value(1), -16, 16, style.tracking)) {
                return Usage("--tracking needs a number from -16 to 16");
            }
            ++i;
        } else if (arg == "--shadow") {
            if (!ParseInt(value(1), -16, 16, style.shadowX) ||
                !ParseInt(value(2), -16, 16, style.shadowY)) {
                return Usage("--shadow needs two offsets from -16 to 16");
            }
            i += 2;
        } else if (arg == "--fill" || arg == "--fill-bottom" || arg == "--outline-colour" ||
                   arg == "--shadow-colour") {
            // One branch serves all four colour options, and only --shadow-colour reads an alpha
            // byte.
            TRgba& target = arg == "--fill"             ? style.fillTop
                            : arg == "--fill-bottom"    ? style.fillBottom
                            : arg == "--outline-colour" ? style.outlineColour
                                                        : style.shadowColour;
            if (!ParseColour(value(1), arg == "--shadow-colour", target)) {
                return Usage(arg + " needs a colour in hexadecimal");
            }
            bottomGiven = bottomGiven || arg == "--fill-bottom";
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return Usage("unknown option " + arg);
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() != 5) {
        return Usage("FACE, SIZE, OUT_DIR, FONT and IMAGE are needed");
    }
    if (!ParseInt(operands[1], 4, 256, style.pixelSize)) {
        return Usage("SIZE must be a number of pixels from 4 to 256");
    }
    if (!bottomGiven) {
        style.fillBottom = style.fillTop;
    }
    try {
        // The face path is made absolute before the working directory changes below, so a relative
        // FACE still names the file it named at the start.
        const std::string face = fs::absolute(operands[0]).string();
        // Rendering runs before any directory is created, so a face that cannot be opened leaves
        // OUT_DIR untouched.
        const TGlyphSheet sheet = RenderGlyphSheet(face, style, GameCharacterCodes());
        // Saved under relative names from OUT_DIR: the PNG writer records the name it is
        // given, and the pack must not depend on where the build folder is.
        fs::create_directories(operands[2]);
        fs::current_path(operands[2]);
        const fs::path image = ToDiskPath(operands[4]);
        const fs::path font = ToDiskPath(operands[3]);
        // Both files may sit in subfolders below OUT_DIR, and these are created before anything is
        // written.
        for (const fs::path& path : {image, font}) {
            if (!path.parent_path().empty()) {
                fs::create_directories(path.parent_path());
            }
        }
        if (!sheet.image.Save(image.string().c_str())) {
            std::cerr << "fontgen: cannot write " << image.string() << "\n";
            return EXIT_FAULT;
        }
        std::ofstream out(font, std::ios::binary | std::ios::trunc);
        // The font file names the picture by IMAGE exactly as given, with its backslashes kept,
        // not by its disk path.
        WriteFontFile(out, operands[4], sheet);
        // Closing flushes the buffer, so the stream state is checked only after close in order to
        // catch a write that failed during the flush.
        out.close();
        if (!out) {
            std::cerr << "fontgen: cannot write " << font.string() << "\n";
            return EXIT_FAULT;
        }
        std::cout << "fontgen: " << sheet.glyphs.size() << " glyphs in " << operands[3] << "\n";
        return EXIT_OK;
    } catch (const TError& error) {
        std::cerr << "fontgen: " << error.GetText() << "\n";
        return EXIT_FAULT;
    } catch (const std::exception& error) {
        std::cerr << "fontgen: " << error.what() << "\n";
        return EXIT_FAULT;
    }
}

// The program's command line.
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace {

// Accepts only when the whole text is one number: from_chars stops at the first character it
// cannot use, so "12x" leaves rest short of end and fails. A value outside T's range reports
// result_out_of_range, so "4294967296" fails for a uint32_t. Leading spaces and a leading '+' are
// not accepted.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [rest, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && rest == end && !text.empty();
}

// Matches the four names exactly and case-sensitively, so "OpenGL" fails. Each name maps to its
// index 0 to 3, and render is left untouched when nothing matches.
bool ParseRender(const std::string& text, int32_t& render) {
    struct TName {
        const char* name;
        int32_t mode;
    };
    static const TName names[] = {{"ddraw", 0}, {"software", 1}, {"opengl", 2}, {"d3d", 3}};
    for (const TName& entry : names) {
        if (text == entry.name) {
            render = entry.mode;
            return true;
        }
    }
    return false;
}

// Splits at the first colon, so "10:c:/x.png" gives step 10 and file "c:/x.png". An empty file, an
// empty or non-numeric step, and a negative step all fail. The caller throws dump away on failure,
// so the file set before the step check does no harm.
bool ParseDump(const std::string& text, TFrameDump& dump) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return false;
    }
    dump.file = text.substr(colon + 1);
    return ParseNumber(text.substr(0, colon), dump.step) && dump.step >= 0;
}

} // namespace

const char* OptionsHelp() {
    return "Usage: vorn [options]\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "  --no-launcher          start at once with the saved settings\n"
           "  --render MODE          ddraw, software, opengl or d3d\n"
           "  --bpp 16|32            colour depth\n"
           "  --window, --fullscreen window or full screen\n"
           "  --vsync on|off         vertical sync\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --map NAME             start a game at that map (as \"Mapas\\Tutorial.txt\")\n"
           "  --steps N              quit after N game steps\n"
           "  --fast                 one step and one frame per pass, no waiting\n"
           "  --dump-frame STEP:FILE write the frame drawn after STEP steps as PNG\n"
           "  --digest               print a digest of the game's state at exit\n"
           "  --trace N              print the game's state every N steps\n"
           "  --record FILE          record the seed and every step's controls\n"
           "  --replay FILE          play recorded controls back\n"
           "  --monkey SEED          play with random keys, pad, mouse and typing (soak runs)\n"
           "  --overview MAP FILE    draw the whole map with its floor, camera limits and\n"
           "                         placements marked into FILE (PNG), without a window\n";
}

const char* VersionText() {
    return "vorn " VORN_VERSION "\n";
}

// Arguments are taken in order, and a later switch overwrites an earlier one: "--window
// --fullscreen" leaves fullScreen true. Only --dump-frame adds up, one entry per use. The first
// error returns at once, so options may already be partly filled.
bool ParseOptions(const std::vector<std::string>& arguments, TProgramOptions& options,
                  std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The value of an option that takes one.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--no-launcher") {
            options.launcher = false;
        } else if (option == "--window") {
            options.fullScreen = false;
        } else if (option == "--fullscreen") {
            options.fullScreen = true;
        } else if (option == "--fast") {
            options.fast = true;
        } else if (option == "--digest") {
            options.digest = true;
        } else if (option == "--render") {
            int32_t render = 0;
            if (!value(text) || !ParseRender(text, render)) {
                // Keeps the lambda's "needs a value" message when that was the failure; otherwise
                // it names what the option takes.
                error = error.empty() ? "--render takes ddraw, software, opengl or d3d" : error;
                return false;
            }
            options.render = render;
        } else if (option == "--bpp") {
            if (!value(text) || (text != "16" && text != "32")) {
                error = error.empty() ? "--bpp takes 16 or 32" : error;
                return false;
            }
            options.bpp = text == "16" ? 16 : 32;
        } else if (option == "--vsync") {
            if (!value(text) || (text != "on" && text != "off")) {
                error = error.empty() ? "--vsync takes on or off" : error;
                return false;
            }
            options.verticalSync = text == "on";
        } else if (option == "--seed") {
            uint32_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) {
                error = error.empty() ? "--seed takes a number from 0 to 4294967295" : error;
                return false;
            }
            options.seed = seed;
        } else if (option == "--steps") {
            // "-1" parses as an int64_t but is refused, because -1 is kept to mean that the run
            // never quits. "0" is allowed.
            if (!value(text) || !ParseNumber(text, options.steps) || options.steps < 0) {
                error = error.empty() ? "--steps takes a number of steps" : error;
                return false;
            }
        } else if (option == "--trace") {
            // Must be at least 1, because 0 is kept to mean that no trace is printed.
            if (!value(text) || !ParseNumber(text, options.traceEvery) || options.traceEvery < 1) {
                error = error.empty() ? "--trace takes a number of steps" : error;
                return false;
            }
        } else if (option == "--dump-frame") {
            TFrameDump dump;
            if (!value(text) || !ParseDump(text, dump)) {
                error = error.empty() ? "--dump-frame takes STEP:FILE.png" : error;
                return false;
            }
            options.dumps.push_back(dump);
        } else if (option == "--map") {
            if (!value(options.map) || options.map.empty()) {
                error = error.empty() ? "--map takes a map name" : error;
                return false;
            }
        } else if (option == "--record") {
            // The lambda's message is the only error here. An empty file name is accepted and then
            // counts as not given in the checks after the loop.
            if (!value(options.record)) {
                return false;
            }
        } else if (option == "--replay") {
            if (!value(options.replay)) {
                return false;
            }
        } else if (option == "--monkey") {
            uint32_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) {
                error = error.empty() ? "--monkey takes a seed from 0 to 4294967295" : error;
                return false;
            }
            options.monkey = seed;
        } else if (option == "--overview") {
            // When the first value is missing, the || stops before the second value is read.
            // Either failure ends with the same single message, which replaces the lambda's.
            if (!value(options.overviewMap) || !value(options.overviewFile) ||
                options.overviewMap.empty() || options.overviewFile.empty()) {
                error = "--overview takes a map name and a picture file";
                return false;
            }
        } else {
            // Anything not listed ends up here, including a stray value that follows an option
            // taking none.
            error = "Unknown option " + option + " (try --help)";
            return false;
        }
    }
    // These checks run after the loop, so the order of the options on the command line does not
    // matter.
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // The optional is tested for presence, so "--monkey 0" still counts as a monkey run.
    if (options.monkey && !options.replay.empty()) {
        error = "--monkey and --replay cannot be used together";
        return false;
    }
    return true;
}

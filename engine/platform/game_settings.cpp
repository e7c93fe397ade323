// The settings file beside system.cfg.
#include "engine/platform/game_settings.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

bool ParseAction(const std::string& word, TAction& action) {
    // Names must match exactly, case included; the first action whose name matches is taken.
    for (int32_t i = 0; i < ACTION_COUNT; ++i) {
        const auto candidate = static_cast<TAction>(i);
        if (word == ActionName(candidate)) {
            action = candidate;
            return true;
        }
    }
    return false;
}

constexpr int32_t LARGEST_WINDOW = 16384;

bool ParseSide(const std::string& word, int32_t& side) {
    // At most five digits and no sign, so stoi never overflows or sees a minus sign. "99999"
    // parses and then fails the range test, and so does "0".
    if (word.empty() || word.size() > 5 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    side = std::stoi(word);
    return side >= 1 && side <= LARGEST_WINDOW;
}

bool ParseButton(const std::string& word, int32_t& button) {
    // One digit only: '1' up to the digit '0' + PAD_BUTTON_COUNT. button is written only when the
    // digit is accepted.
    if (word.size() != 1 || word[0] < '1' || word[0] > '0' + TKeyBindings::PAD_BUTTON_COUNT) {
        return false;
    }
    button = word[0] - '0';
    return true;
}

} // namespace

std::string TGameSettings::Write() const {
    std::string text = "# Vorn's Vidazuvad: settings beside system.cfg\n";
    // Any scaling other than WHOLE is written as Fit.
    text += std::string("Scaling ") + (scaling == TPictureScaling::WHOLE ? "Whole" : "Fit") + "\n";
    for (int32_t i = 0; i < ACTION_COUNT; ++i) {
        const auto action = static_cast<TAction>(i);
        text += ActionName(action);
        // An action with no keys is written as its bare name. Read treats such a line as keeping
        // the defaults.
        for (int32_t key : keys.Keys(action)) {
            text += " " + KeyName(key);
        }
        text += "\n";
    }
    text += "PadJump " + std::to_string(keys.GetJumpButton()) + "\n";
    text += "PadFire " + std::to_string(keys.GetFireButton()) + "\n";
    // The default 0 x 0 means nothing is remembered, and then no Window line is written.
    if (window.width > 0 && window.height > 0) {
        text +=
            "Window " + std::to_string(window.width) + " " + std::to_string(window.height) + "\n";
    }
    return text;
}

TGameSettings TGameSettings::Read(const std::string& text, std::vector<std::string>& problems) {
    TGameSettings settings;
    // The pad buttons are gathered here and set once at the end, so PadJump and PadFire may come
    // in either order. A later line of the same kind replaces an earlier one.
    int32_t jump = settings.keys.GetJumpButton();
    int32_t fire = settings.keys.GetFireButton();
    std::istringstream lines(text);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // A line with no words fails the extraction and is skipped. '#' counts only as the first
        // character of the first word.
        if (!(words >> first) || first[0] == '#') {
            continue;
        }
        std::vector<std::string> rest;
        for (std::string word; words >> word;) {
            rest.push_back(word);
        }
        auto complain = [&](const std::string& what) {
            problems.push_back("line " + std::to_string(number) + ": " + what);
        };
        // This is only a placeholder; ParseAction overwrites it when the word names an action.
        TAction action = TAction::LEFT;
        if (first == "Scaling") {
            if (rest.size() == 1 && (rest[0] == "Fit" || rest[0] == "Whole")) {
                settings.scaling =
                    rest[0] == "Whole" ? TPictureScaling::WHOLE : TPictureScaling::FIT;
            } else {
                complain("Scaling takes Fit or Whole");
            }
        } else if (first == "Window") {
            TWindowSize size;
            // Both sides must parse, or the window stays as it was. "1280 x" is rejected whole.
            if (rest.size() == 2 && ParseSide(rest[0], size.width) &&
                ParseSide(rest[1], size.height)) {
                settings.window = size;
            } else {
                complain("Window takes a width and a height from 1 to 16384");
            }
        } else if (first == "PadJump" || first == "PadFire") {
            int32_t& button = first == "PadJump" ? jump : fire;
            if (rest.size() != 1 || !ParseButton(rest[0], button)) {
                complain(first + " takes a pad button from 1 to 4");
            }
        } else if (ParseAction(first, action)) {
            std::vector<int32_t> found;
            for (const std::string& name : rest) {
                const int32_t key = KeyFromName(name);
                // Each unknown name is reported on its own, and the known names on the same line
                // are still used.
                if (key == KEY_NONE) {
                    complain("no key is called " + name);
                } else {
                    found.push_back(key);
                }
            }
            // An action line with no usable key, or with no keys at all, keeps the default keys.
            if (!found.empty()) {
                settings.keys.SetKeys(action, found);
            }
        } else {
            complain("unknown setting " + first);
        }
    }
    settings.keys.SetPadButtons(jump, fire);
    return settings;
}

TGameSettings TGameSettings::Load(const std::string& fileName) {
    // Binary mode hands the bytes over unchanged; getline in Read splits only on '\n'.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        // A file that is missing or cannot be opened gives the defaults with no message.
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> problems;
    TGameSettings settings = Read(text.str(), problems);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "vorn: %s, %s (skipped)\n", fileName.c_str(), problem.c_str());
    }
    return settings;
}

bool TGameSettings::Save(const std::string& fileName) const {
    // The text goes to a temporary file beside the target, so the old file stays whole until the
    // rename.
    const std::string fresh = fileName + ".tmp";
    FILE* file = std::fopen(fresh.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const std::string text = Write();
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The flush is done before the earlier result is looked at, so every step runs and the file is
    // always closed, even after a failed write.
    written = std::fflush(file) == 0 && written;
    // Filesystems that cannot sync (EINVAL) have still received the bytes.
    written = (::fsync(::fileno(file)) == 0 || errno == EINVAL) && written;
    written = std::fclose(file) == 0 && written;
    // On any failure the temporary file is removed and the existing file is not touched.
    if (!written || std::rename(fresh.c_str(), fileName.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

void TGameSettings::Apply() const {
    // Bindings first, then scaling.
    SetKeyBindings(keys);
    SetPictureScaling(scaling);
}

/*
 * Parses what a replay run of the game printed and prepares the folder such runs happen in.
 * ReadTrace turns the trace lines into TTraceLine records, while DigestOf and RecordedDigest pick
 * out the digest a run printed and the one stored in a digest file, so the two can be compared.
 * TReplayFolder sets up a scratch folder with the linked pack and a copy of saved.dat, and Play
 * starts the game program with the replay flags. SavedPosition then reads the first user's saved
 * position from "saved.dat" under an empty search path, so it depends on the current directory
 * that cwd is built from.
 */
#include "replay_run.h"

#include "app/users.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/res/file_system.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

std::vector<TTraceLine> ReadTrace(const std::string& out) {
    // Lines whose text does not match this head are skipped, so other output mixed into the stream
    // is ignored.
    static const std::regex head(R"(^step (\d+): mode (\d+) state (\d+) score (\d+))");
    static const std::regex items(R"( items (\d+)/(\d+) map (\S+))");
    std::vector<TTraceLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, head)) {
            continue;
        }
        TTraceLine line;
        line.step = std::stoll(match[1]);
        line.mode = std::stoi(match[2]);
        line.state = std::stoi(match[3]);
        line.score = std::stoi(match[4]);
        // The items part is optional: when it is absent, itemsTaken and itemsTotal stay -1 and map
        // stays empty. For example, "step 12: mode 2 state 1 score 300 items 3/7 map E1" gives
        // step 12, mode 2, state 1, score 300, items 3 of 7 and map "E1".
        if (std::regex_search(text, match, items)) {
            line.itemsTaken = std::stoi(match[1]);
            line.itemsTotal = std::stoi(match[2]);
            line.map = match[3];
        }
        lines.push_back(line);
    }
    return lines;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RecordedDigest(const std::string& path) {
    std::string text = ReadText(path);
    // When there is no newline, find gives npos and substr keeps the whole text. A trailing
    // carriage return or upper-case hex makes the match fail, which gives "".
    text = text.substr(0, text.find('\n'));
    return std::regex_match(text, std::regex("[0-9a-f]{16}")) ? text : "";
}

std::string DigestOf(const std::string& out) {
    std::smatch reached;
    // The (^|\n) group makes the digest start a line, so a "digest:" in the middle of a line is
    // not taken, and the first such line wins. Unlike RecordedDigest, no length of 16 is required
    // here.
    if (!std::regex_search(out, reached, std::regex("(^|\n)digest: ([0-9a-f]+)"))) {
        return "";
    }
    return reached[2].str();
}

// Members are built in declaration order, so dir exists before cwd is made from its path.
// packFound records whether LinkPack succeeded, and copy_file throws if the source is missing or
// the destination already exists.
TReplayFolder::TReplayFolder() : cwd(dir.Path()) {
    UseHeadlessDrivers();
    packFound = LinkPack(dir, PACK_PATH);
    std::filesystem::copy_file(std::string(E2E_DIR) + "/saved.dat", dir.Path() + "/saved.dat");
}

TToolRun TReplayFolder::Play(const std::string& replay, std::vector<std::string> arguments,
                             const std::string& render) const {
    // The fixed flags come first, and the caller's arguments are appended after the replay path.
    std::vector<std::string> all = {"--no-launcher", "--render", render, "--window",
                                    "--fast",        "--replay", replay};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunTool(VORN_PATH, all);
}

std::string TReplayFolder::SavedPosition() const {
    TFileSystem files;
    files.AddSearchPath("");
    TSilentSoundSystem sound;
    TUsers saved;
    // Both a failed load and a file with no users give "", as does a null saved position.
    if (!saved.LoadUsers(files, sound, "saved.dat") || saved.userCount < 1) {
        return "";
    }
    const char* position = saved.users[0].savedPosition.Get();
    return position != nullptr ? position : "";
}

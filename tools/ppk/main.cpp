// ppk, the pack tool: builds the game's resource pack from a folder and lists, verifies and
// unpacks packs.
#include "engine/core/error.h"
#include "tools/ppk/pack_writer.h"
#include "tools/ppk/ppk_commands.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "Usage:\n"
    "  ppk build OUT.ppk DIR     pack every regular file below DIR into OUT.ppk\n"
    "  ppk list PACK             one line per entry: name, unpacked size, packed size\n"
    "                            (separated by tabs, in file order)\n"
    "  ppk extract PACK DIR      write every entry below DIR\n"
    "  ppk verify PACK           inflate every entry and report damage\n"
    "  ppk --help                this text\n"
    "\n"
    "Entry names are paths below DIR with backslashes (Graficos\\Guis\\Puntero.png), sorted\n"
    "by name, so two builds of the same tree give the same bytes. A build writes OUT.ppk.tmp\n"
    "and renames it to OUT.ppk only when it succeeded.\n"
    "\n"
    "Exit status: 0 success, 1 failure (unreadable, damaged or refused input, or a file that\n"
    "cannot be written), 2 wrong usage.\n";

// Runs a build and, only when it succeeds, reports each path that was skipped. A TError from any
// stage of the build is printed and turned into the failure exit code.
int Build(const std::string& outPath, const std::string& directory) {
    std::vector<std::string> skipped;
    try {
        size_t count = BuildPack(outPath, directory, skipped);
        for (const std::string& path : skipped) {
            std::cerr << "ppk: skipped " << path << "\n";
        }
        std::cout << "packed " << count << " files into " << outPath << "\n";
        return EXIT_OK;
    } catch (const TError& error) {
        std::cerr << "ppk: build failed: " << error.GetText() << "\n";
        return EXIT_FAULT;
    }
}

} // namespace

int main(int argc, char** argv) {
    // A help flag anywhere on the line wins over any command, so "ppk list --help" prints the
    // usage and exits with success.
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return EXIT_OK;
        }
    }
    // Pairs each command name with the exact number of operands it takes after that name.
    struct Command {
        const char* name;
        size_t operands;
    };
    static constexpr Command commands[] = {
        {"build", 2}, {"list", 1}, {"extract", 2}, {"verify", 1}};
    const Command* command = nullptr;
    for (const Command& candidate : commands) {
        // The emptiness check comes first, so an empty line leaves command null instead of reading
        // args[0].
        if (!args.empty() && args[0] == candidate.name) {
            command = &candidate;
        }
    }
    if (command == nullptr) {
        std::cerr << (args.empty() ? "ppk: no command given\n"
                                   : "ppk: unknown command \"" + args[0] + "\"\n")
                  << USAGE;
        return EXIT_USAGE;
    }
    // The count must match exactly. For example, "ppk build OUT.ppk" has 2 arguments where build
    // needs 3, so it is refused with the usage text.
    if (args.size() != command->operands + 1) {
        std::cerr << "ppk: " << command->name << " takes " << command->operands
                  << (command->operands == 1 ? " operand" : " operands") << "\n"
                  << USAGE;
        return EXIT_USAGE;
    }
    const std::string name = command->name;
    try {
        if (name == "build") {
            return Build(args[1], args[2]);
        }
        if (name == "list") {
            return ListPack(args[1], std::cout, std::cerr);
        }
        if (name == "extract") {
            return ExtractPack(args[1], args[2], std::cout, std::cerr);
        }
        // Only verify is left once the other three names have been tried.
        return VerifyPack(args[1], std::cout, std::cerr);
    } catch (const TError& error) {
        std::cerr << "ppk: " << error.GetText() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "ppk: " << error.what() << "\n";
    }
    // Reached only after an exception was caught, because every command that finishes returns its
    // own status.
    return EXIT_FAULT;
}

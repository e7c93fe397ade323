// The entry point.
#include "app/options.h"
#include "app/program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The program's own name is dropped; only the options are parsed.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    TProgramOptions options;
    std::string error;
    if (!ParseOptions(arguments, options, error)) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        // A bad option exits with 2 after its message; help wins over version when both are given.
        return 2;
    }
    if (options.help) {
        std::fputs(OptionsHelp(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText(), stdout);
        return 0;
    }
    return RunProgram(options);
}

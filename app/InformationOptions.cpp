#include "app/InformationOptions.h"

#include "res/Version.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

const char* const PROGRAM_USAGE =
    "usage: twinscan [--help | --version]\n"
    "Shows every file whose DOS name occurs twice or more on the drives you choose, in a\n"
    "window: File > Drives chooses the drives, Search lists the files.\n"
    "Other arguments are ignored: the program always starts with an empty list.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "It needs a display; xvfb-run -a twinscan (package xvfb) starts it on a virtual one.\n"
    "Exit status: 0 the window was closed, 1 no display could be opened.\n";

} // namespace

std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* pOutput) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view strArg = argv[i];
        if (strArg != "--help" && strArg != "--version")
            continue;
        const char* pszText =
            strArg == "--help" ? PROGRAM_USAGE : "twinscan " TWINSCAN_VERSION "\n";
        if (std::fputs(pszText, pOutput) >= 0 && std::fflush(pOutput) == 0)
            return 0;
        std::fprintf(stderr, "twinscan: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return std::nullopt;
}

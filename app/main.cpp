#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "claimdesk: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("claimdesk %s\n", CLAIMDESK_VERSION);
        return 0;
    }
    int status = app::Run(parsed.options, argv[0]);
    // Everything the game keeps is written by now; the rest is freed faster by the end of the process
    // than by tearing it down piece by piece.
    std::fflush(nullptr);
    std::_Exit(status);
}

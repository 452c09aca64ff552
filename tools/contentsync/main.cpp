/*
 * Passes the arguments after the program name to Run and returns its exit code.
 */
#include <iostream>

#include "tools/contentsync/SyncTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return contentsync::Run(args, std::cout, std::cerr);
}

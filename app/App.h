#pragma once
// Start-up and the main loop of claimdesk.
#include <string>

#include "app/CommandLine.h"

namespace app {

// Finds assets, loads the layer table and the scene list, prepares the data folder.
// Returns false with a message when the game cannot start.
bool PrepareEngineData(const std::string& assetRoot, std::string& error);

// The platform's host: the publisher's activity on Android; on a desktop one with no ads, whose answer
// CLAIMDESK_HOST_ANSWER replaces when set, so the publisher's screens can be tried as a host with ads
// would show them.
void InstallHost();

// Runs the game as the options say; returns the process exit status. After a run the engine is left
// standing (the scene is gone, its saves written): the process is to end at once.
int Run(const Options& options, const char* argv0);

}  // namespace app

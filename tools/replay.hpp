#pragma once

// rgui-replay's work as a function (tools/replay.cpp describes the tool), so
// that a fuzzer can drive it in one process.

#include <cstdio>

namespace replaytool {

// Runs rgui-replay with these arguments (argv[0] the program's name),
// writing its messages to `messages`; returns the exit status. The screen is
// closed again when it returns.
int runReplay(int argc, char** argv, std::FILE* messages);

}  // namespace replaytool

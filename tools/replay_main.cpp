// rgui-replay: see tools/replay.cpp.

#include <cstdio>

#include "tools/replay.hpp"

// Passes the arguments on unchanged, sends messages to stderr, and makes runReplay's result the
// exit status.
int main(int argc, char** argv) { return replaytool::runReplay(argc, argv, stderr); }
